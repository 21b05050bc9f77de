#pragma once

#include "ui/lineprinter.h"

#include <QStringList>

namespace trelivo {

// Records the printed lines in order.
class FakePrinter : public LinePrinter {
public:
    QStringList lines;
    // A printer that takes nothing: no printer and no writable folder.
    bool broken = false;
    bool printLine(const QString& line) override;
};

} // namespace trelivo
