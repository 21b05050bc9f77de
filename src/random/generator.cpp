// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator.h"

#include <chrono>

namespace casuali {

void GeneratoreOrologio::semina()
{
    const auto adesso = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seme{static_cast<std::uint32_t>(adesso), static_cast<std::uint32_t>(adesso >> 32)};
    motore_.seed(seme);
}

double GeneratoreOrologio::frazione()
{
    // The top 53 bits as a multiple of 2^-53: exactly uniform on [0,1) and
    // never 1, which a library's floating distribution does not promise.
    return static_cast<double>(motore_() >> 11) * 0x1.0p-53;
}

} // namespace casuali
