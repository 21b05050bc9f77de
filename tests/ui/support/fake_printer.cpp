#include "fake_printer.h"

namespace trelivo {

bool FakePrinter::printLine(const QString& line)
{
    if (broken)
        return false;
    lines << line;
    return true;
}

} // namespace trelivo
