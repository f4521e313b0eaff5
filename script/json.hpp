#pragma once

#include <string>
#include <string_view>

namespace quince::json {

// `text` as a JSON string literal, quotes included. The text is UTF-8.
std::string quote(std::string_view text);

// The shortest decimal form that reads back as the same float.
std::string number(float value);

} // namespace quince::json
