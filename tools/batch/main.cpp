// SPDX-License-Identifier: GPL-3.0-or-later
// trelivo-batch: the system engine, the features and the archive reader
// without a window, for benchmarks and for checking results.

#include "commands.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELIVO_VERSION));
    // One line per sub-command; each is declared in its own file.
    const std::vector<const batch::SubCommand*> commands = {
        &batch::kRunCommand,     &batch::kFeaturesCommand, &batch::kListCommand,
        &batch::kAnalyseCommand, &batch::kImportCommand,   &batch::kBacktestCommand,
        &batch::kCheckCommand,   &batch::kValueCommand,    &batch::kNumbersCommand,
    };
    return batch::dispatch(argc, argv, commands);
}
