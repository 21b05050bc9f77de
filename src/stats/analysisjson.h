#pragma once

// The analysis as one JSON object, for the batch tool:
// {"totsk": N, "captions": [24 strings], "reports": [24 strings]}, each
// report exactly the text a click shows (line breaks as "\r").

#include "stats/analysis.h"

#include <string>
#include <string_view>

namespace trelivo {

// A JSON string literal: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is.
std::string jsonString(std::string_view s);

std::string analysisJson(const AnalisiArchivio& a);

} // namespace trelivo
