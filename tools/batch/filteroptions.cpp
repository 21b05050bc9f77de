// SPDX-License-Identifier: GPL-3.0-or-later
#include "filteroptions.h"

#include "archive/plainfile.h"
#include "formats/filterpreset.h"
#include "formats/localpath.h"

#include <cerrno>

#include <algorithm>

namespace batch {

namespace {

// The values bound i can take, as its button shows them: "0..5",
// "70..160 in steps of 10".
QString showableRange(int i)
{
    // Found by trying each value from 0 to 1000 against the panel's own rule, so the message
    // cannot drift from what the check accepts. The first hit sets lowest, and each hit moves
    // highest.
    int lowest = -1, highest = -1;
    for (int v = 0; v <= 1000; ++v)
        if (trelivo::boundValueShowable(i, v)) {
            if (lowest < 0)
                lowest = v;
            highest = v;
        }
    // The step is the distance from the lowest value to the next one shown: with 70, 80 and so on
    // up to 160, the values 71 to 79 fail and step ends at 10. The test against highest ends the
    // loop when there is only one value.
    int step = 1;
    while (lowest + step <= highest && !trelivo::boundValueShowable(i, lowest + step))
        ++step;
    QString text = QStringLiteral("%1..%2").arg(lowest).arg(highest);
    if (step > 1)
        text += QStringLiteral(" in steps of %1").arg(step);
    return text;
}

} // namespace

// Takes the sub-command's own options by value and appends the shared ones, so its own come first.
// The names have to match those filterSettings asks for.
std::vector<Option> withFilterOptions(std::vector<Option> own)
{
    own.push_back({"bounds", "V0,..,V27", "The 28 filter bounds, as the panel shows them (default the initial ones)."});
    own.push_back({"shapes", "01001000", "The 8 run-shape boxes, 1 checked (default all unchecked)."});
    own.push_back({"profile", "FILE", "The bounds and the shapes from a file of SALVA FILTRI (.trelivo-filtri)."});
    return own;
}

std::optional<trelivo::FilterSettings> filterSettings(const Invocation& in, const char* command, int& exitCode)
{
    // Set to the commonest failure at the start, so the returns after usage need not set it. Only
    // an unreadable profile changes it to kFileFault, and success sets kOk at the end.
    exitCode = kBadArguments;
    const QString name = QLatin1String(command);
    trelivo::FilterSettings settings;
    if (in.isSet("profile")) {
        // Refused together, so the blocks below never overwrite part of a loaded profile.
        if (in.isSet("bounds") || in.isSet("shapes")) {
            usage(QStringLiteral("%1: --profile gives the bounds and the shapes, not with --bounds or --shapes")
                      .arg(name));
            return std::nullopt;
        }
        // The name's bytes as they were given, also when they are no UTF-8.
        const std::string path = trelivo::localPath(in.value("profile"));
        const QString profile = shownName(path);
        std::string bytes;
        const int err = trelivo::readPlainFile(path, trelivo::kMaxFilterPresetBytes, bytes);
        // EFBIG is let through: a file over the limit was reached but is no acceptable profile, so
        // it is reported as a refused preset with exit code 2, not as a read failure with 1.
        if (err != 0 && err != EFBIG) {
            warn(QStringLiteral("%1: the profile %2 cannot be read: %3").arg(name, profile, readFaultText(err)));
            exitCode = kFileFault;
            return std::nullopt;
        }
        const trelivo::FilterPresetRead preset = err == EFBIG
                                                     ? trelivo::tooLargeFilterPreset()
                                                     : trelivo::readFilterPreset(QByteArray::fromStdString(bytes));
        if (!preset.ok) {
            usage(QStringLiteral("%1: the profile %2 is not taken: %3").arg(name, profile, preset.reason));
            return std::nullopt;
        }
        settings = preset.settings;
    }
    if (in.isSet("bounds")) {
        const auto bounds = intList(in.value("bounds"));
        // The count is checked before the loop indexes the list and before the copy. An empty text
        // parses as an empty list, so it is this test that refuses it.
        if (!bounds || bounds->size() != trelivo::kBounds) {
            usage(QStringLiteral("--bounds takes 28 whole numbers"));
            return std::nullopt;
        }
        // The values the panel can show; a pair out of order is allowed (it
        // rejects every column, as on the panel).
        for (int i = 0; i < trelivo::kBounds; ++i)
            if (!trelivo::boundValueShowable(i, (*bounds)[i])) {
                // Stops at the first bad value and names its index, counted from 0 as in V0 to
                // V27, with the range that bound takes.
                usage(QStringLiteral("--bounds: bound %1 (%2) is %3; it takes %4")
                          .arg(i)
                          .arg(QLatin1String(trelivo::boundName(i)))
                          .arg((*bounds)[i])
                          .arg(showableRange(i)));
                return std::nullopt;
            }
        // Copied only once every value has passed. Without --bounds the values already in settings
        // stay: the defaults or the profile's.
        std::copy(bounds->begin(), bounds->end(), settings.limitifiltri.begin());
    }
    if (in.isSet("shapes")) {
        const QString shapes = in.value("shapes");
        // The text is not trimmed, so a space counts as a character. The exact length also keeps
        // at(j) in range.
        if (shapes.size() != trelivo::kShapes) {
            usage(QStringLiteral("--shapes takes 8 flags 0 or 1"));
            return std::nullopt;
        }
        for (int j = 0; j < trelivo::kShapes; ++j) {
            const QChar f = shapes.at(j);
            if (f != QLatin1Char('0') && f != QLatin1Char('1')) {
                usage(QStringLiteral("--shapes takes 8 flags 0 or 1"));
                return std::nullopt;
            }
            // The flag's place is the shape's index: 01001000 checks shapes 1 and 4, and clears
            // the other six.
            settings.formeammesse[j] = f == QLatin1Char('1');
        }
    }
    exitCode = kOk;
    return settings;
}

} // namespace batch
