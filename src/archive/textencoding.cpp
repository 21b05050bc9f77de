// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/textencoding.h"

#include <algorithm>

namespace trelivo {

// Tells encodings apart by byte patterns alone and turns Latin-1 into UTF-8, with no state shared
// between the functions. Empty input counts as valid UTF-8 and not as UTF-16.
bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3;
        else
            return false;
        // i + more is the index of the sequence's last byte: E2 82 alone gives 0 + 2 >= 2, a
        // character cut short.
        if (more > 0 && i + more >= s.size())
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // 0xE9 gives C3 (C0 | 3), then A9 (80 | 29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool looksUtf16(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
        return true;
    // Rounded down to even, so that both parities have the same number of places.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
    std::size_t nuls[2] = {0, 0};
    for (std::size_t i = 0; i < n; ++i)
        nuls[i % 2] += bytes[i] == '\0';
    const std::size_t half = n / 2;
    // With 10 pairs, one parity needs at least 8 NULs and the other none.
    return half >= 4 && ((nuls[0] == 0 && nuls[1] * 5 >= half * 4) || (nuls[1] == 0 && nuls[0] * 5 >= half * 4));
}

} // namespace trelivo
