// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/enumeration.h"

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

long long EnumerationPiece::size() const { return rest < 1 ? 0 : coltot(below - from, rest); }

std::vector<EnumerationPiece> splitEnumeration(int nsv, int k, long long target)
{
    std::vector<EnumerationPiece> pieces;
    if (k < 1 || k > nsv || nsv > 32)
        return pieces;
    const auto cut = [&](const auto& self, const EnumerationPiece& p) -> void {
        if (p.rest <= 1 || p.size() <= target) {
            pieces.push_back(p);
            return;
        }
        for (int t = p.from + p.rest - 1; t < p.below; ++t)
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
    for (int byte = 0; byte < 4; ++byte) {
        for (int v = 0; v < 256; ++v) {
            std::uint32_t m = 0;
            for (int b = 0; b < 8; ++b) {
                const int p = byte * 8 + b;
                if ((v >> b) & 1 && p < nsv)
                    m |= numberBit(signs.variable[p]);
            }
            bytes_[byte][v] = m;
        }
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
