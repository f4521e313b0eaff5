/*
 * Turns text and floats into JSON tokens that callers join into larger documents by hand.
 */
#include "tools/json.hpp"

#include "shell/utf8.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quince::json {

std::string quote(std::string_view text) {
    const std::string clean = utf8::sanitize(text);
    std::string out = "\"";
    for (const char c : clean) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string number(float value) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(value))
        return "null";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buf, result.ptr);
}

} // namespace quince::json
