// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text ESPORTA ANALISI… writes. Every line ends with CR LF, as the
// archive's do, so that the file opens alike on every system.

#include <string>

namespace trelivo {

struct AnalisiArchivio;

// The whole analysis as a UTF-8 text: a heading naming the archive and the
// number of coupons, then for each of the 24 categories in order its
// number and name, its caption and its report.
std::string analysisFile(const AnalisiArchivio& analisi, const std::string& archiveName);

} // namespace trelivo
