/*
 * Writes an analysis as JSON by appending to a string, without a JSON library. The keys and
 * brackets are literals here, and each caption and report goes through the escaping function,
 * which also supplies the surrounding quotes.
 */
#include "stats/analysisjson.h"

#include <cstdio>

namespace trelivo {

std::string jsonString(std::string_view s)
{
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it
            // would count as below 0x20 and be escaped.
            if (static_cast<unsigned char>(ch) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

std::string analysisJson(const AnalisiArchivio& a)
{
    std::string out = "{\"totsk\": ";
    out += std::to_string(a.totsk);
    out += ", \"captions\": [";
    for (int i = 0; i < kCategories; ++i) {
        if (i > 0)
            out += ", ";
        out += jsonString(a.captions[i]);
    }
    out += "], \"reports\": [";
    for (int i = 0; i < kCategories; ++i) {
        if (i > 0)
            out += ", ";
        out += jsonString(a.report(i));
    }
    out += "]}";
    return out;
}

} // namespace trelivo
