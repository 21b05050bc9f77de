// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/enumeration.h"

#include <array>
#include <bit>

namespace trelivo {

long long coltot(int nsv, int nsv8)
{
    if (nsv8 < 0)
        return 1;
    // C(nsv, i + 1) = C(nsv, i) * (nsv - i) / (i + 1) is exact at every step;
    // the factor nsv - i reaches 0 when nsv8 > nsv.
    long long c = 1;
    for (int i = 0; i < nsv8; ++i)
        c = c * (nsv - i) / (i + 1);
    return c;
}

namespace {

// C(n, r) for n, r up to 32, by Pascal's rule. Cutting the run order for
// many threads asks the size of every piece, some thousands of them, three
// times; coltot's eight divisions each made that 130 us of a run on 8
// threads, before any thread could start.
constexpr int kMaxPositions = 32;
using BinomialTable = std::array<std::array<long long, kMaxPositions + 1>, kMaxPositions + 1>;
constexpr BinomialTable kBinomial = [] {
    BinomialTable c{};
    for (int n = 0; n <= kMaxPositions; ++n) {
        c[n][0] = 1;
        for (int r = 1; r <= n; ++r)
            c[n][r] = c[n - 1][r - 1] + (r < n ? c[n - 1][r] : 0);
    }
    return c;
}();

} // namespace

long long EnumerationPiece::size() const
{
    const int n = below - from;
    if (rest < 1 || n < rest)
        return 0;
    if (n > kMaxPositions)
        return coltot(n, rest);
    return kBinomial[static_cast<std::size_t>(n)][static_cast<std::size_t>(rest)];
}

std::vector<EnumerationPiece> splitEnumeration(int nsv, int k, long long target)
{
    std::vector<EnumerationPiece> pieces;
    if (k < 1 || k > nsv || nsv > 32)
        return pieces;
    // The pieces of top free position t below some b are together the piece
    // from..b - 1 itself: those that fit together stay one piece. Cut one by
    // one, the first ones, of a few combinations each, made most of the
    // pieces (3,820 for 32 variable signs on 8 threads against 824), and the
    // vectors of pieces, chunks and results grew to 100 KB, whose fresh
    // pages the run paid for before any thread could start.
    const auto cut = [&](const auto& self, const EnumerationPiece& p) -> void {
        if (p.rest <= 1 || p.size() <= target) {
            pieces.push_back(p);
            return;
        }
        EnumerationPiece first{p.fixed, p.from, p.from + p.rest, p.rest};
        while (first.below + 1 < p.below && EnumerationPiece{p.fixed, p.from, first.below + 1, p.rest}.size() <= target)
            ++first.below;
        pieces.push_back(first);
        for (int t = first.below; t < p.below; ++t)
            self(self, EnumerationPiece{p.fixed | std::uint64_t{1} << t, p.from, t, p.rest - 1});
    };
    if (k == 1)
        cut(cut, EnumerationPiece{0, 0, nsv, 1});
    else
        for (int lead = 0; lead <= nsv - k; ++lead)
            cut(cut, EnumerationPiece{std::uint64_t{1} << lead, lead + 1, nsv, k - 1});
    return pieces;
}

ColumnAssembler::ColumnAssembler(const SystemSigns& signs)
{
    for (int n : signs.fixed)
        fixed_ |= numberBit(n);
    const int nsv = static_cast<int>(signs.variable.size());
    for (int p = 0; p < nsv && p < 32; ++p)
        signs_[p] = numberBit(signs.variable[p]);
    // Each byte value's signs are those of the value without its lowest set
    // bit plus that bit's sign: one OR an entry (a run's fixed cost was a
    // third this table, bit by bit).
    for (int byte = 0; byte < 4; ++byte) {
        std::array<std::uint32_t, 256>& table = bytes_[static_cast<std::size_t>(byte)];
        for (unsigned v = 1; v < 256; ++v)
            table[v] = table[v & (v - 1)] | signs_[static_cast<std::size_t>(byte * 8 + std::countr_zero(v))];
    }
}

Column componicolonna(const SystemSigns& signs, std::uint64_t positions)
{
    // The grid's walk from number 1 to 32: a fixed sign always, a variable
    // sign when its position is chosen; the first eight found make the column.
    std::array<bool, kNumbers + 1> segno{};
    for (int n : signs.fixed)
        segno[n] = true;
    for (std::size_t p = 0; p < signs.variable.size(); ++p)
        if ((positions >> p) & 1)
            segno[signs.variable[p]] = true;
    Column c{};
    int m = 0;
    for (int n = 1; n <= kNumbers && m < kColumnSize; ++n)
        if (segno[n])
            c[m++] = n;
    return c;
}

} // namespace trelivo
