#pragma once

#include <QString>

namespace trelivo {

// The default printer, one text line at a time. Every line printed while
// the program runs belongs to one document, completed when the program ends.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    // False when the line could be neither printed nor saved, so that the
    // window can tell the player instead of losing it in silence.
    virtual bool printLine(const QString& line) = 0;
};

} // namespace trelivo
