// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <string>

// The draw of `random`: nineteen distinct numbers out of 1..30, in drawing
// order and ascending, with the two caption texts. Plain C++ so that a test
// can feed it any sequence of fractions.
namespace casuali {

inline constexpr int QUANTI = 19;       // numbers drawn at each press
inline constexpr int MASSIMO = 30;      // numbers go from 1 to MASSIMO
inline constexpr int SENTINELLA = 1000; // above every number that can be drawn

struct Estrazione {
    std::array<int, QUANTI> estratti{}; // in drawing order
    std::array<int, QUANTI> ordinati{}; // ascending
    std::string testocasuali;           // caption of Command2
    std::string testoordinati;          // caption of Command3
};

// The number a fraction r in [0,1) stands for: floor(30 r + 1). A fraction
// outside [0,1) (or NaN) gives SENTINELLA, so that it is refused like a repeat
// instead of showing a number outside 1..30.
int numerodafrazione(double r);

// A whole number in its signed text form: the place of the sign (a blank for
// a number not below zero, "-" otherwise) followed by the decimal digits.
std::string numeroconsegno(int n);

// One press: draws from `frazione` until nineteen distinct numbers are
// collected (repeats are refused and drawn again, without limit) and orders
// them by repeated selection of the minimum.
Estrazione estrai(const std::function<double()>& frazione);

} // namespace casuali
