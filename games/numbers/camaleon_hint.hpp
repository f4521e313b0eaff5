#pragma once

// The hint of the code breaker. From a new game it follows a tree searched
// exactly (games/numbers/book/code_tree.hpp): 26273 guesses in all over the
// 5040 codes, none past the seventh and 50 at it, some of its guesses not
// possibly the code because they split the rest better, some repeating a
// digit. Once the player has typed a guess of their own, the hint is a code
// that agrees with every answer so far, of those the one whose worst answer
// leaves the fewest.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quince {

// A guess or a code: four digits. Codes have four different ones; a guess as
// typed may repeat one.
using CodeDigits = std::array<std::int32_t, 4>;

// A try as the board shows it: what was guessed and how it scored.
struct CodeTry {
    CodeDigits guess{};
    std::int32_t bien = 0; // right digit, right place
    std::int32_t maso = 0; // a digit of the code, in another place
};

// The codes of four different digits that would have given every answer in
// `tries`, in increasing order.
std::vector<CodeDigits> consistentCodes(std::span<const CodeTry> tries);

// The hint's next guess after `tries`; none when no code agrees with them.
std::optional<CodeDigits> nextGuess(std::span<const CodeTry> tries);

std::string codeText(const CodeDigits& digits);

} // namespace quince
