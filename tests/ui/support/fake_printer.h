// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/lineprinter.h"

#include <QList>
#include <QStringList>

namespace trelivo {

// Records the printed lines in order, and the header of each listing.
class FakePrinter : public LinePrinter {
public:
    QStringList lines;
    QList<ListingHeader> headers;
    int listingsEnded = 0;
    // A printer that takes nothing: no printer and no writable folder.
    bool broken = false;
    // The PDF the lines go to; newPdfFile() hands it out once, after the
    // first line.
    QString pdf;

    void beginListing(const ListingHeader& header) override { headers << header; }
    bool printLine(const QString& line) override;
    bool endListing() override;
    QString newPdfFile() override;

private:
    bool announced_ = false;
};

} // namespace trelivo
