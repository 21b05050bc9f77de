#pragma once

#include "ui/lineprinter.h"

#include <QStringList>

namespace trelivo {

// Records the printed lines in order.
class FakePrinter : public LinePrinter {
public:
    QStringList lines;
    void printLine(const QString& line) override;
};

} // namespace trelivo
