#pragma once

// The code breaker's decision tree: from a new game, 26273 guesses in total
// over the 5040 codes, every one found by the seventh and 50 at it. Of the
// trees from 0123 within 26274 guesses none finds fewer at the seventh, and of
// those that find 50 there none takes fewer guesses; the fewest of all, 26254,
// leave 63 there. Its guesses need not agree with the answers so far: one that
// cannot be the code, or that repeats a digit, may split them better.

#include "games/numbers/camaleon_hint.hpp"

#include <optional>
#include <span>

namespace quince {

// The tree's next guess after `tries` while each of them is the tree's own
// guess at its point, whatever the answers; none once one is not, and none
// after a win.
std::optional<CodeDigits> codeTreeGuess(std::span<const CodeTry> tries);

} // namespace quince
