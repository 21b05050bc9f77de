// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace casuali {

// Where the window takes its fractions from. The window calls semina() once
// at each press of "randomizza", then frazione() as often as the draw needs.
class Generatore {
public:
    virtual ~Generatore() = default;
    virtual void semina() = 0;
    // A uniform fraction r with 0 <= r < 1.
    virtual double frazione() = 0;
};

// The real program's generator, seeded from the system clock at each press.
class GeneratoreOrologio : public Generatore {
public:
    void semina() override;
    double frazione() override;

private:
    std::mt19937_64 motore_;
};

} // namespace casuali
