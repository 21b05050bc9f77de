// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bytes from a file, or a file name, as a message shows them: every byte a
// message box could not show (a NUL would even cut the text short, a CR
// would start a new line) written as \xHH; printable ASCII and valid UTF-8
// text as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace trelivo {

// At most `maxChars` characters of `bytes` in that form (an \xHH counts as
// one), and "…" after them when some were left out.
std::string printableText(std::string_view bytes, std::size_t maxChars = std::string::npos);

} // namespace trelivo
