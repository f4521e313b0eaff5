/*
 * Checks, measures, cuts and escapes UTF-8 text byte by byte. sanitize and printable accept
 * arbitrary bytes; length, prefix, dropLast and keepIf do not check what they read, so their
 * results match characters only for well-formed text such as sanitize returns. A character here is
 * one code point, so a letter and a separate combining accent count as two. prefix and dropLast
 * return views into the caller's text, which must outlive them.
 */
#include "shell/utf8.hpp"

#include <array>

namespace quince::utf8 {
namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at text[i], or 0 if there is none
// (overlong forms, surrogates and values past U+10FFFF are not well formed).
std::size_t sequenceAt(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t left = text.size() - i;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out, since they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF)
        return left >= 2 && continuation(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !continuation(at(1)) || !continuation(at(2)))
            return 0;
        // After E0 a second byte below A0 would encode less than U+0800; after ED one above 9F
        // would make a surrogate.
        if ((c == 0xE0 && at(1) < 0xA0) || (c == 0xED && at(1) > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !continuation(at(1)) || !continuation(at(2)) || !continuation(at(3)))
            return 0;
        // Likewise F0 needs 90 or more to reach U+10000, and F4 at most 8F to stay within
        // U+10FFFF.
        if ((c == 0xF0 && at(1) < 0x90) || (c == 0xF4 && at(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = sequenceAt(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // One U+FFFD for each bad byte, then a fresh try at the next: a lone E2 82 gives two.
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        n += !continuation(static_cast<unsigned char>(c));
    return n;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts where character number count, from zero, begins: for "año" and 2 that is byte 3,
        // after both bytes of the ñ.
        if (!continuation(static_cast<unsigned char>(text[i])) && seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

std::string_view dropLast(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && continuation(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(0, end > 0 ? end - 1 : 0);
}

std::string keepIf(std::string_view text, bool (*keep)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // substr stops at the end of the text, so a cut-off last sequence comes out shorter; hence
        // sequence.size() and not n from here on.
        const std::string_view sequence = text.substr(i, n);
        // The lead byte's payload bits, then six from each continuation byte.
        constexpr std::array<unsigned char, 5> leadBits{0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t c = lead & leadBits[sequence.size()];
        for (std::size_t k = 1; k < sequence.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
        if (keep(c))
            out.append(sequence);
        i += sequence.size();
    }
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    const auto escape = [&out](unsigned char byte) {
        constexpr const char* hex = "0123456789abcdef";
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        // The shift gives the payload mask: 1F, 0F and 07 for lengths 2, 3 and 4.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        whole = whole && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        if (!whole) {
            escape(lead);
            ++i;
            continue;
        }
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        // A control character is escaped in all its bytes, U+0085 as \xc2\x85, and a backslash is
        // doubled, so that escapes cannot be mistaken for text.
        for (std::size_t k = 0; k < length; ++k) {
            if (control)
                escape(static_cast<unsigned char>(text[i + k]));
            else if (text[i + k] == '\\')
                out += "\\\\";
            else
                out += text[i + k];
        }
        i += length;
    }
    return out;
}

} // namespace quince::utf8
