// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The analysis of the archive of winning coupons: for each of the 24 filter
// categories a one-line caption for the statistics panel and the texts its
// report is composed from. A pure function of the coupons, oldest first.

#include "common/numbers.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace trelivo {

// The analysis needs two coupons: with fewer, the comparison categories have
// no pair to count and every percentage has a zero base.
constexpr int kMinCouponsForAnalysis = 2;

// The message shown instead of an analysis when the archive is too short.
std::string messaggioArchivioCorto(int totsk);

// Counter tables of one analysis. Every table is wide enough for any value a
// coupon can give (7 or 8 numbers in a zone, two equal coupons, a gap of 24,
// seven interruptions of one kind), so nothing is lost or out of range; the
// report texts list only their usual rows. All counters are 32 bits or more:
// the pair counts of 999 coupons run to 498,501.
struct TabelleAnalisi {
    std::array<int, 5> totzona{};              // rows 1..4: numbers per zone
    std::array<int, 33> uscite{};              // rows 1..32: coupons holding n
    std::array<std::array<int, 9>, 4> distz{}; // zone z-1, row r: coupons with r numbers in zone z
    std::array<int, 9> distpari{};             // coupons with r even numbers
    long long totpari = 0;
    long long totdisp = 0;
    int eguali = 0;                              // coupons with equal zones
    int speculari = 0;                           // coupons with mirrored zones
    std::array<int, 9> conprec{};                // consecutive pairs sharing r numbers
    std::array<int, 9> blocchi{};                // rows 1..8: consecutive pairs agreeing on block r
    std::array<int, 9> distblocchi{};            // consecutive pairs agreeing on r blocks
    std::array<long long, 9> contot{};           // any two coupons sharing r numbers
    long long coppie = 0;                        // number of pairs of coupons
    std::array<int, 25> vuoti{};                 // coupons whose largest gap is r
    std::array<int, 12> forma{};                 // coupons of run-shape class v
    int altre = 0;                               // coupons with no run-shape class
    std::array<int, 12> distsomme{};             // rows 1..11: coupons per sum band
    std::array<std::array<int, 8>, 4> distint{}; // kind (single..quadruple), row r: coupons with r of them
    std::array<long long, 4> totint{};           // interruptions of each kind over the archive
};

struct AnalisiArchivio {
    int totsk = 0;
    TabelleAnalisi tabelle;

    // The caption of FIL(i).
    std::array<std::string, kCategories> captions;

    // Report texts, by the names the reports have always used. Index z - 1
    // of zp, ZPP and COMBZ belongs to zone z; INTER[0..3] are INTER1..INTER4.
    std::array<std::string, 4> zp, ZPP, COMBZ;
    std::string pad;
    std::array<std::string, 25> testofil;
    std::string MESSFIL20, messfil22, MESSFIL23;
    std::string filcp_3, filcp_5, filcp_55;
    std::string somma, sommap;
    std::array<std::string, 4> INTER;

    // The text a click on FIL(category) shows; line breaks are single '\r'.
    // Composed from the stored texts only, so it stays the report of this
    // analysis whatever the captions on the panel show meanwhile.
    std::string report(int category) const;
};

// Every statistic of the archive, in the fixed order of computation. The
// coupons are ascending columns of eight numbers 1..32. Any number of coupons
// is accepted (a zero base gives a 0 percentage), though with fewer than
// kMinCouponsForAnalysis the figures mean little.
AnalisiArchivio analisiarchivio(std::span<const Column> coupons);

// Category 22 alone: how many numbers any two coupons share.
struct ConfrontoTotale {
    std::array<long long, 9> contot{};
    long long coppie = 0;
    int max = 0;   // largest shared count, 0 without pairs
    int min = 100; // smallest shared count, 100 without pairs
};
ConfrontoTotale confrontoTotale(std::span<const std::uint32_t> masks);

} // namespace trelivo
