// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the archive commands' window tests share: made-up coupons and their
// archive files and list entries, and a window test that marks a coupon,
// presses OK and FINE and clicks list entries the way a player does.

#include "archive/lines.h"
#include "test_files.h"
#include "fake_printer.h"
#include "window_test.h"
#include "ui/form1.h"
#include "ui/numbergrid.h"

#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include <vector>

namespace trelivo::archivewindow {

using trelivo::testing::FileSizeLimit;

using Coupon = std::vector<int>;

inline QString couponText(const Coupon& c)
{
    Column col{};
    std::copy(c.begin(), c.end(), col.begin());
    return QString::fromStdString(couponLine(col));
}

inline QString listText(int entry, const Coupon& c)
{
    return QString::fromStdString(entryPrefix(entry)) + couponText(c);
}

// Coupon k of a made-up archive: eight numbers four apart, turned by k.
inline Coupon couponNo(int k)
{
    Coupon c;
    for (int i = 0; i < 8; ++i)
        c.push_back(1 + (k * 3 + i * 4) % 32);
    std::sort(c.begin(), c.end());
    return c;
}

inline QByteArray fileOf(const std::vector<Coupon>& coupons)
{
    QByteArray text = " " + QByteArray::number(qsizetype(coupons.size())) + " \r\n";
    for (const Coupon& c : coupons)
        text += couponText(c).toLatin1() + "\r\n";
    return text;
}

inline std::vector<Coupon> archiveOf(int count)
{
    std::vector<Coupon> coupons;
    for (int k = 1; k <= count; ++k)
        coupons.push_back(couponNo(k));
    return coupons;
}

inline QString blankEntry() { return QString(30, QLatin1Char(' ')); }

class ArchiveWindowTest : protected WindowTest<> {
protected:
    // The folder itself is missing at start: FINE has to make it.
    void openArchiveWindow()
    {
        openWindow(QStringLiteral("MIRALTO/ARCHIVIO"), [] { QFAIL("the program must not end here"); });
    }

    void markCoupon(const Coupon& c) { markNumbers(*form_, c); }
    void ok() { clickControl(*form_, QStringLiteral("Command1")); }
    void clickEntry(int i) { clickListEntry(*form_, i); }
    void pressFine() { clickControl(*form_, QStringLiteral("Command4")); }
    Coupon markedOnGrid() const { return form_->grid()->markedNumbers(); }
};

} // namespace trelivo::archivewindow
