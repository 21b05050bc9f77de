#include "commands.h"

#include "archive/reader.h"
#include "stats/analysis.h"
#include "stats/analysisjson.h"

namespace batch {

namespace {

int analyseCommand(const Invocation& in)
{
    const trelivo::ArchiveReadResult archive = trelivo::readArchiveFile(in.path(0));
    if (!archive.ok) {
        printArchiveFault(archive.error.message);
        return kArchiveFault;
    }
    const int totsk = static_cast<int>(archive.coupons.size());
    if (totsk < trelivo::kMinCouponsForAnalysis) {
        printArchiveFault(trelivo::messaggioArchivioCorto(totsk));
        return kArchiveFault;
    }
    const std::string json = trelivo::analysisJson(trelivo::analisiarchivio(archive.coupons));
    return printLine(json);
}

} // namespace

const SubCommand kAnalyseCommand = {
    "analyse", "ARCHIVE", 1, 1, "The archive analysis: every category's summary and report.", {}, analyseCommand,
};

} // namespace batch
