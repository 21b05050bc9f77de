// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/drawfile.h"

#include "archive/lines.h"

#include <algorithm>
#include <array>
#include <bit>

namespace trelivo {

namespace {

// The columns seen so far, one bit per column of the game (10,518,300 of
// them, 1.3 MB): a file of hundreds of thousands of draws is checked for
// repeats without a hash table.
class ColumnSet {
public:
    // Rounds up to whole 64-bit words: 10,518,300 bits need 164,349 words, and the last one uses
    // only 28 of its bits.
    ColumnSet() : bits_((kColumns + 63) / 64) {}

    // True when `mask` was not in the set before.
    bool insert(std::uint32_t mask)
    {
        // The rank is used as an index with no bounds check, so a mask must have exactly eight
        // bits set; only then is its rank sure to lie below kColumns.
        const std::uint32_t r = rank(mask);
        std::uint64_t& word = bits_[r / 64];
        const std::uint64_t bit = std::uint64_t{1} << (r % 64);
        const bool fresh = (word & bit) == 0;
        word |= bit;
        return fresh;
    }

private:
    static constexpr std::uint32_t kColumns = 10'518'300; // 32 choose 8

    // The column's place in colexicographic order: the sum of
    // (position of its i-th number) choose (i + 1).
    static std::uint32_t rank(std::uint32_t mask)
    {
        // Pascal's triangle, built once on the first call. Entries with k > n stay 0, and the
        // ranking needs them: bits 0 to 7 add up to rank 0, while bits 24 to 31 give the last
        // rank, 10,518,299.
        static const auto choose = [] {
            std::array<std::array<std::uint32_t, kColumnSize + 1>, kNumbers + 1> c{};
            for (int n = 0; n <= kNumbers; ++n) {
                c[std::size_t(n)][0] = 1;
                for (int k = 1; k <= kColumnSize && k <= n; ++k)
                    c[std::size_t(n)][std::size_t(k)] = c[std::size_t(n - 1)][std::size_t(k - 1)]
                                                        + (k <= n - 1 ? c[std::size_t(n - 1)][std::size_t(k)] : 0);
            }
            return c;
        }();
        std::uint32_t r = 0;
        // Each round takes the lowest set bit, then `mask &= mask - 1` clears it, so positions
        // come in rising order as i counts from 1. A ninth bit would read past the table's row.
        for (std::size_t i = 1; mask != 0; ++i, mask &= mask - 1)
            r += choose[std::size_t(std::countr_zero(mask))][i];
        return r;
    }

    std::vector<std::uint64_t> bits_;
};

} // namespace

OrderedDraws inArchiveOrder(const DrawFile& file, FileOrder undated)
{
    OrderedDraws out;
    out.draws = file.draws;
    if (file.ownArchive)
        return out;
    if (file.datesDecide()) {
        int rising = 0, falling = 0;
        // Only neighbours are compared. Equal dates count for neither side, and a tie leaves the
        // file unturned.
        for (std::size_t k = 1; k < out.draws.size(); ++k) {
            rising += out.draws[k - 1].date < out.draws[k].date;
            falling += out.draws[k].date < out.draws[k - 1].date;
        }
        out.turned = falling > rising;
        // The turn must come before the stable sort, which keeps draws of one date in the order it
        // finds them. Dates 3, 2, 2, 1 fall twice and never rise; reversing first puts the two
        // draws of date 2 in oldest-first order too.
        if (out.turned)
            std::reverse(out.draws.begin(), out.draws.end());
        std::stable_sort(out.draws.begin(), out.draws.end(),
                         [](const RecognisedDraw& a, const RecognisedDraw& b) { return a.date < b.date; });
        return out;
    }
    out.turned = undated == FileOrder::NewestFirst;
    if (out.turned)
        std::reverse(out.draws.begin(), out.draws.end());
    return out;
}

std::vector<Column> columnsOf(const std::vector<RecognisedDraw>& draws)
{
    std::vector<Column> columns;
    columns.reserve(draws.size());
    for (const RecognisedDraw& d : draws)
        columns.push_back(d.numbers);
    return columns;
}

ImportPlan planImport(std::span<const Column> archive, std::span<const Column> draws, ImportMode mode)
{
    ImportPlan plan;
    // In any mode but Append n is 0, so nothing is kept, no overlap is sought and every dropped
    // column counts as a draw.
    const std::size_t n = mode == ImportMode::Append ? archive.size() : 0;
    std::vector<std::uint32_t> kept(n);
    for (std::size_t j = 0; j < n; ++j)
        kept[j] = columnMask(archive[j]);
    std::vector<std::uint32_t> file(draws.size());
    for (std::size_t q = 0; q < draws.size(); ++q)
        file[q] = columnMask(draws[q]);

    if (n > 0) {
        std::size_t bestLength = 0, bestEnd = 0;
        // Looks for the archive's end inside the file: each draw equal to the last archived column
        // is a possible end, and the match is followed backwards from there. Archive A B C with
        // draws B C D gives overlap 2, skipped 2, and only D is added.
        for (std::size_t q = 0; q < file.size(); ++q) {
            if (file[q] != kept[n - 1])
                continue;
            std::size_t k = 1;
            // The two bounds come first because the indices are unsigned: k <= q stops at the
            // file's start, k < n at the archive's.
            while (k <= q && k < n && file[q - k] == kept[n - 1 - k])
                ++k;
            // The strict comparison keeps the earliest of equally long matches, so fewer draws are
            // skipped. Everything before the match is skipped with it, which is why `skipped` can
            // exceed `overlap`.
            if (k > bestLength) {
                bestLength = k;
                bestEnd = q + 1;
            }
        }
        plan.overlap = int(bestLength);
        plan.skipped = int(bestEnd);
    }

    ColumnSet before;
    // Archived columns go in first, so a draw counts as a repeat whether its twin is in the
    // archive or earlier among the added draws. Repeats are counted but still added.
    for (std::uint32_t m : kept)
        before.insert(m);
    std::vector<std::uint32_t> result = kept;
    for (std::size_t q = std::size_t(plan.skipped); q < file.size(); ++q) {
        if (!before.insert(file[q]))
            ++plan.repeats;
        result.push_back(file[q]);
    }
    plan.added = int(file.size()) - plan.skipped;
    plan.total = int(result.size());
    // The surplus leaves from the front, archived columns before draws. With 5 archived and 1,005
    // added the total is 1,010: 11 are dropped, 5 archived and 6 draws.
    plan.dropped = std::max(0, plan.total - kMaxCoupons);
    plan.droppedArchived = std::min(plan.dropped, int(n));
    plan.droppedDraws = plan.dropped - plan.droppedArchived;
    plan.result.reserve(result.size() - std::size_t(plan.dropped));
    for (std::size_t j = std::size_t(plan.dropped); j < result.size(); ++j)
        plan.result.push_back(columnFromMask(result[j]));
    return plan;
}

} // namespace trelivo
