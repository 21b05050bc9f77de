// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include "stats/numberstats.h"
#include "ui/tools/numbersdialog.h"

namespace trelivo {

// The numbers one by one in the archive as it is now, each figure beside
// what fair draws give. It takes a few hundredths of a second on a full
// archive, so it runs on the spot.
void Form1::statisticheNumeri()
{
    const std::optional<std::vector<Column>> coupons = archiveForCheck();
    if (!coupons)
        return;
    showHourglass();
    NumberStats stats = numberStats(*coupons);
    showArrow();
    NumbersDialog dialog(std::move(stats), this);
    dialogs_.runDialog(dialog);
}

} // namespace trelivo
