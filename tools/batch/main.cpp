// trelivo-batch: the system engine, the features and the archive reader
// without a window, for benchmarks and for checking results.

#include "commands.h"

#include <QCoreApplication>

#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList& args);
};

const Command kCommands[] = {
    {"run", batch::runCommand},
    {"features", batch::featuresCommand},
    {"list", batch::listCommand},
    {"analyse", batch::analyseCommand},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return batch::usage(QStringLiteral("no sub-command"));
    const QString name = args.takeFirst();
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(args);
    return batch::usage(QStringLiteral("unknown sub-command ") + name);
}
