// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measurable features of a column, used alike by the filter chain and
// by the statistics of the archive. Each is a pure function of one column
// (two of them also take a coupon); the column is ascending.

#include "common/numbers.h"

#include <array>
#include <optional>
#include <span>

namespace trelivo {

// Zone z (1..4) holds the numbers 8z - 7 .. 8z.
constexpr int zoneOf(int n) { return (n - 1) / 8; } // 0-based zone index

std::array<int, 4> zone(const Column& c); // zona1..zona4
int zona1(const Column& c);
int zona2(const Column& c);
int zona3(const Column& c);
int zona4(const Column& c);

int pari(const Column& c);

// Equal zones: zone 4 repeats zone 1 moved up by 23 (not 24), or zone 3
// repeats zone 2 moved up by 8.
bool zoneeguali(const Column& c);

// Mirrored zones: partner value 31 - n. Zone 1 mirrors zone 4 from the
// outside in; zone 2 is compared with the number at position L - k, where L
// is the position of the largest zone-3 number.
bool zonespeculari(const Column& c);

int comuni(const Column& c, const Column& coupon);

// comuni with the newest coupon, the last of the archive (which must not be
// empty).
int confprec(const Column& c, std::span<const Column> archive);

// Seven windows of five numbers starting at 1, 5, ..., 25 (neighbours share
// their end number; 30..32 are in none): the windows in which each number is
// in both or in neither.
int quintinecp(const Column& c, const Column& coupon);

// Largest count of absent numbers between two neighbouring numbers.
int maxvuoti(const Column& c);

// The run-shape counters of one scan over the seven neighbour pairs. A
// longer run resets the next shorter counter to 0, so the result depends on
// the order of the runs.
struct RunCounters {
    int coppie = 0;
    int terne = 0;
    int quaterne = 0;
    int quintine = 0;
    bool operator==(const RunCounters&) const = default;
};
RunCounters contatoriforma(const Column& c);

// Class 0..11 of the counters, or none for any other combination.
std::optional<int> classeforma(const RunCounters& r);
std::optional<int> classeforma(const Column& c);

int sommacol(const Column& c);

// Neighbour steps of 2, 3, 4 and 5.
struct Interruzioni {
    int intsing = 0;
    int intdopp = 0;
    int inttrip = 0;
    int intquad = 0;
    bool operator==(const Interruzioni&) const = default;
};
Interruzioni interruzioni(const Column& c);
int intsing(const Column& c);
int intdopp(const Column& c);
int inttrip(const Column& c);
int intquad(const Column& c);

} // namespace trelivo
