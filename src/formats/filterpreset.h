// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file of a filter preset (SALVA FILTRI…, CARICA FILTRI…, and the batch
// tool's --profile): a small JSON object with a format name, a version, the
// 28 bounds by index and name and the 8 run-shape flags. Qt Core only (the
// formats library), so the batch tool reads the same files as the window.

#include "system/settings.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace trelivo {

inline constexpr int kFilterPresetVersion = 1;

// Extensions offered by the file choices; the first is the default.
inline constexpr char kFilterPresetSuffix[] = "trelivo-filtri";

// A preset is well below this; anything larger is not one.
inline constexpr std::size_t kMaxFilterPresetBytes = 64 * 1024;

// The file's bytes: indented JSON, UTF-8, ended by a line feed.
QByteArray filterPresetJson(const FilterSettings& settings);

struct FilterPresetRead {
    bool ok = false;
    FilterSettings settings; // when ok
    QString reason;          // Italian, what is wrong, when !ok
};

// Everything is checked before anything is taken: the format name and
// version, every bound and flag present once by its index, with its own
// name, nothing else in the file, and the bounds a state the panel can show
// (firstUnshowableBound).
FilterPresetRead readFilterPreset(const QByteArray& bytes);

// Reads the file at `path` (at most a few kilobytes are ever needed).
FilterPresetRead readFilterPresetFile(const QString& path);

// The refusal of a file larger than kMaxFilterPresetBytes.
FilterPresetRead tooLargeFilterPreset();

} // namespace trelivo
