// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What pure chance gives a filter panel. The chance level of a panel against
// an archive is the share of all 10,518,300 possible coupons (every 8 of 32)
// that the panel accepts against that archive: the probability that a
// fairly drawn coupon passes. A back-test's share of winning coupons passed
// means something only beside the mean chance level of the coupons it
// judged, and beside its own uncertainty (the Wilson score interval).
//
// Chance levels are exact where every possible coupon is judged: the
// back-test's (one per judged coupon, by the engine's count of every
// prefix) and one panel's. The walk-forward of PROPONI LIMITI has a panel
// of its own for every level, too many to judge whole: there a fixed-seed
// random sample of possible coupons (drawn uniformly, with replacement) is
// judged instead, and the one sample serves every level: the mean over the
// levels is then the mean over the sample of each coupon's share of levels
// passed, whose standard error gives the margin.

#include "common/numbers.h"
#include "system/settings.h"
#include "system/vectorset.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace trelivo {

// Every possible coupon: 32 choose 8 (kPossibleCoupons of the engine).
constexpr std::int64_t kAllCoupons = 10'518'300;
// The sample of possible coupons, and its fixed seed: 524,288 coupons for
// the chance levels of a back-test, 262,144 for a walk-forward (whose every
// level takes a chain of its own). Either keeps the margin of the mean
// under a tenth of the Wilson half-width of a full archive's back-test
// (about sqrt(998 / size) of it where the share is near the chance level).
constexpr int kChanceSample = 1 << 19;
constexpr int kWalkForwardSample = 1 << 18;
constexpr std::uint64_t kChanceSeed = 0x2024'0812'7465'6c6fULL;
// With fewer judged coupons than this the back-test gives no verdict.
constexpr int kVerdictMinimum = 30;
// The 95% quantile of the normal distribution, two-sided.
constexpr double kZ95 = 1.959963984540054;

// The 95% Wilson score interval of x successes out of n, as fractions; for
// n = 0 the whole range 0..1.
struct WilsonInterval {
    double lo = 0;
    double hi = 1;
    double halfWidth() const { return (hi - lo) / 2; }
};
WilsonInterval wilsonInterval(long long x, long long n);

// How a back-test's share compares with what chance gives: better when the
// interval's lower end lies above the chance share plus the margin, worse
// when its upper end lies below the chance share minus the margin, the same
// otherwise; too short with fewer than kVerdictMinimum judged coupons.
enum class ChanceVerdict { TooShort, Better, Same, Worse };
ChanceVerdict chanceVerdict(long long passed, long long judged, double chance, double margin);

// How the chance figures are computed.
struct ChanceWork {
    // Threads: 0 for the processors the process may run on.
    int threads = 0;
    // Read now and then; once true the work ends as soon as it can and
    // gives nothing.
    const std::atomic<bool>* cancel = nullptr;
    // Called from the calling thread, rising, last with done == total.
    std::function<void(int done, int total)> progress;
    VectorSet widest = kWidestVectorSet;
    // Possible coupons judged where a sample is used; 0 for the default of
    // the computation (kChanceSample or kWalkForwardSample).
    int sampleSize = 0;
};

// The chance levels of a series of judged coupons, each with its own
// archive (and, in a walk-forward, its own panel).
struct ChanceLevels {
    int levels = 0;
    bool exact = false;
    std::int64_t perLevel = 0; // coupons judged for each level: kAllCoupons, or the sample's size
    double expected = 0;       // mean over the levels of the share of coupons accepted
    double margin = 0;         // 95% margin of that mean (0 when exact)
    // Mean over the levels of the share of coupons that each category's own
    // test rejects (other categories may reject them too); empty in a
    // walk-forward.
    std::array<double, kCategories> alone{};
};

// The fixed sample: `size` coupons drawn uniformly from all possible
// coupons, with replacement, as number sets (bit n - 1 for number n); the
// same on every platform.
std::vector<std::uint32_t> chanceSample(int size, std::uint64_t seed = kChanceSeed);

// One level for each k in [first, coupons.size()): the panel judged against
// coupons[0..k-1], by the sample. Nothing when cancelled.
std::optional<ChanceLevels> sampledChanceByPrefix(const FilterSettings& settings, std::span<const Column> coupons,
                                                  int first, const ChanceWork& work);

// The same from exact counts of accepted and rejected-alone coupons per
// level (out of kAllCoupons each).
struct PrefixCounts {
    std::int64_t accepted = 0;
    std::array<std::int64_t, kCategories> rejectedAlone{};
};
ChanceLevels exactChanceLevels(std::span<const PrefixCounts> levels);

// The chance levels of the back-test of coupons 1..n-1 (each against the
// coupons before it), exact: every possible coupon judged for every level
// (system/chancelevels.h), which meets VERIFICA's time on a full archive.
// Nothing when cancelled.
std::optional<ChanceLevels> backtestChance(const FilterSettings& settings, std::span<const Column> coupons,
                                           const ChanceWork& work);

// The exact number of possible coupons the panel accepts against the
// archive: every one of them judged by the run's chain. Nothing when
// cancelled.
std::optional<std::int64_t> exactAccepted(const FilterSettings& settings, std::span<const Column> archive,
                                          const ChanceWork& work);

// A back-test's figures beside chance.
struct ChanceComparison {
    long long judged = 0;
    long long passed = 0;
    WilsonInterval wilson;
    ChanceLevels chance;
    std::optional<double> ratio; // share passed / chance share; none when the chance share is 0
    ChanceVerdict verdict = ChanceVerdict::TooShort;
};
ChanceComparison compareWithChance(long long passed, long long judged, const ChanceLevels& chance);

} // namespace trelivo
