// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four-coupon archive every figure of the zone and comparison statistics
// was first worked out on, as coupons and as the archive file that holds
// them; the statistics, the proposal, the back test and their window and
// batch faces are checked on it.

#include "common/numbers.h"

#include <vector>

namespace trelivo {

inline const std::vector<Column> kWorked{
    {2, 5, 10, 13, 18, 22, 25, 28}, // equal zones, zone 1 against zone 4
    {1, 6, 10, 13, 18, 20, 25, 30}, // mirrored zones
    {3, 7, 12, 16, 20, 24, 29, 31}, // equal zones, zone 2 against zone 3
    {2, 5, 11, 14, 19, 23, 28, 32},
};

inline const char* const kWorkedFile = " 4 \r\n"
                                       "2__5__10_13_18_22_25_28_\r\n"
                                       "1__6__10_13_18_20_25_30_\r\n"
                                       "3__7__12_16_20_24_29_31_\r\n"
                                       "2__5__11_14_19_23_28_32_\r\n";

} // namespace trelivo
