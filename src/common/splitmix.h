// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// splitmix64: a small fixed-seed generator whose numbers are the same on
// every platform and compiler (the standard distributions are not), for the
// simulations and the searches that must give the same result every time.

#include <cstdint>

namespace trelivo {

class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1, by the remainder.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

} // namespace trelivo
