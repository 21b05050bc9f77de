#pragma once

#include <QString>

namespace trelivo {

// The default printer, one text line at a time. Every line printed while
// the program runs belongs to one document, completed when the program ends.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    virtual void printLine(const QString& line) = 0;
};

} // namespace trelivo
