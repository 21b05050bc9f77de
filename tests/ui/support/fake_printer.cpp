#include "fake_printer.h"

namespace trelivo {

void FakePrinter::printLine(const QString& line)
{
    lines << line;
}

} // namespace trelivo
