#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quince::utf8 {

// The text with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD, so that what a field holds can always be shown and dumped.
std::string sanitize(std::string_view text);

// Number of code points in well-formed UTF-8 text.
std::size_t length(std::string_view text);

// The first `count` code points of well-formed UTF-8 text.
std::string_view prefix(std::string_view text, std::size_t count);

// Well-formed text without its last code point (a backspace).
std::string_view dropLast(std::string_view text);

// Well-formed text with only the code points for which `keep` is true.
std::string keepIf(std::string_view text, bool (*keep)(char32_t));

// Any text, safe to print on a terminal: an escape sequence in a file name or
// an argument must not reach it as one. Control characters and bytes that are
// not UTF-8 come out as \xNN (a backslash as \\); other text as it is.
std::string printable(std::string_view text);

} // namespace quince::utf8
