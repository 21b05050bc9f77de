// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace trelivo {

// What the printed pages of one run's listing say about it in their header.
struct ListingHeader {
    QDateTime when;       // date and time of the run
    QList<int> fixed;     // the system's fixed signs, ascending
    QList<int> variable;  // the system's variable signs, ascending
    int accepted = 0;     // columns the filters accepted
    long long stride = 1; // every stride-th of them is listed
    int guarantee = 0;    // > 0: the columns chosen by a reduction with this guarantee
    int chosen = 0;       // with a guarantee: how many columns it chose
    // A listing that is no run's (the tables of VALUTA GIOCATA): when not
    // empty, these lines stand under the date instead of the run's signs
    // and counts; at most two, as many as the page's header has room for.
    QStringList report = {};
};

// The default printer, one text line at a time. Every line printed while
// the program runs belongs to one document, completed when the program ends.
// A run's listing is bracketed by beginListing() and endListing(); lines
// printed outside a listing go under the header of the latest one.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    virtual void beginListing(const ListingHeader& header) { (void)header; }
    // False when the line could be neither printed nor saved, so that the
    // window can tell the player instead of losing it in silence.
    virtual bool printLine(const QString& line) = 0;
    // After the listing's last line: what was printed so far is made safe
    // (a PDF is rewritten whole). False when that failed.
    virtual bool endListing() { return true; }
    // The full path of the PDF the lines go to, the first time it is asked
    // after the lines began to go there; empty otherwise, and always when
    // they go to a printer.
    virtual QString newPdfFile() { return QString(); }
};

} // namespace trelivo
