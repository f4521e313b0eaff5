#include "script/json.hpp"

#include "shell/utf8.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {

// A decimal number as `mantissa` times ten to the `exponent`.
struct Decimal {
    unsigned long long mantissa = 0;
    int exponent = 0;
};

bool readsBackAs(Decimal d, float value, bool negative) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llue%d", negative ? "-" : "", d.mantissa, d.exponent);
    return std::strtof(buf, nullptr) == value;
}

double distance(Decimal d, float value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llue%d", d.mantissa, d.exponent);
    return std::abs(std::strtod(buf, nullptr) - std::abs(static_cast<double>(value)));
}

// The fewest significant digits that read back as `value`, the nearest such
// number where there are two. printf's rounding gives the nearest number of
// each length; beside a power of two the floats on one side are twice as
// close together, so the nearest may miss while its neighbour on the other
// side reads back.
Decimal shortest(float value, bool negative) {
    Decimal best;
    for (int digits = 1; digits <= 9; ++digits) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::abs(static_cast<double>(value)));
        Decimal nearest;
        for (const char* c = buf; *c && *c != 'e'; ++c) {
            if (*c != '.')
                nearest.mantissa = nearest.mantissa * 10 + static_cast<unsigned>(*c - '0');
        }
        nearest.exponent = std::atoi(std::strchr(buf, 'e') + 1) - (digits - 1);
        best = nearest;
        if (readsBackAs(nearest, value, negative))
            return nearest;
        bool found = false;
        for (const long long step : {-1LL, 1LL}) {
            const Decimal near{nearest.mantissa + static_cast<unsigned long long>(step),
                               nearest.exponent};
            if (near.mantissa == 0 || !readsBackAs(near, value, negative))
                continue;
            if (!found || distance(near, value) < distance(best, value))
                best = near;
            found = true;
        }
        if (found)
            return best;
    }
    return best;
}

} // namespace

// As std::to_chars(float) writes it: the fewest significant digits that read
// back as the same float, then fixed or scientific notation, whichever is
// shorter (fixed on a tie). Built on printf because the web build's standard
// library has no floating-point to_chars, and both builds must print the same.
std::string number(float value) {
    if (!std::isfinite(value))
        return "null";
    const bool negative = std::signbit(value);
    std::string digits = "0";
    int exponent = 0; // of the first digit
    if (value != 0) {
        const Decimal d = shortest(value, negative);
        digits = std::to_string(d.mantissa);
        exponent = d.exponent + static_cast<int>(digits.size()) - 1;
        digits.erase(digits.find_last_not_of('0') + 1);
    }
    const int count = static_cast<int>(digits.size());
    const std::string sign = negative ? "-" : "";

    std::string sci = sign;
    sci += digits.front();
    if (count > 1) {
        sci += '.';
        sci.append(digits, 1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += tail;

    std::string fixed = sign;
    if (exponent < 0) {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += digits;
    } else if (exponent + 1 >= count) {
        // A whole number: of the numbers of this length that read back, the
        // float's own value is the nearest, and it is a whole number too.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::abs(static_cast<double>(value)));
        fixed += whole;
    } else {
        fixed.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        fixed += '.';
        fixed.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return fixed.size() <= sci.size() ? fixed : sci;
}

} // namespace quince::json
