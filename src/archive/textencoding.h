// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The encodings a draw file comes in: which one a file's bytes are, and
// Latin-1 turned into UTF-8.

#include <string>
#include <string_view>

namespace trelivo {

bool validUtf8(std::string_view s);

std::string latin1ToUtf8(std::string_view s);

// A text in UTF-16 (what some editors and spreadsheets save as "Unicode"):
// its mark, or in its first bytes (four characters at least) NULs in most
// places of one parity and in none of the other, as the high bytes of Latin
// letters and digits are.
bool looksUtf16(std::string_view bytes);

} // namespace trelivo
