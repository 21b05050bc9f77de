// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_printer.h"

namespace trelivo {

// Keeps printed lines in memory, refuses them while broken is set, and hands out the PDF name once
// a line has been taken.
bool FakePrinter::printLine(const QString& line)
{
    if (broken)
        return false;
    lines << line;
    return true;
}

bool FakePrinter::endListing()
{
    // Counted even when broken, so a refused listing still shows as ended.
    ++listingsEnded;
    return !broken;
}

QString FakePrinter::newPdfFile()
{
    if (pdf.isEmpty() || lines.isEmpty() || announced_)
        return QString();
    announced_ = true;
    return pdf;
}

} // namespace trelivo
