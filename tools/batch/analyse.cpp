#include "commands.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "stats/analysisjson.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>

namespace batch {

namespace {

// The window shows these in a message box, where a CR starts a new line;
// on a terminal it becomes a line feed.
void printMessage(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

int analyseCommand(const QStringList& args)
{
    if (args.size() != 1)
        return usage(QStringLiteral("analyse takes one archive file"));
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(QFile::encodeName(args.first()).toStdString());
    if (!archive.ok) {
        printMessage(archive.error.message);
        return kArchiveFault;
    }
    const int totsk = static_cast<int>(archive.coupons.size());
    if (totsk < trelivo::kMinCouponsForAnalysis) {
        printMessage(trelivo::messaggioArchivioCorto(totsk));
        return kArchiveFault;
    }
    const std::string json = trelivo::analysisJson(trelivo::analisiarchivio(archive.coupons));
    std::fprintf(stdout, "%s\n", json.c_str());
    return kOk;
}

} // namespace batch
