#pragma once

// The hint of dice and bars: which closed bars to open for a throw, chosen by
// the average number of throws it still takes to open all nine from where the
// choice leaves the bars, for every one of the 512 sets of open bars.

#include <cstdint>
#include <optional>

namespace quince {

// Bars as a mask: bit k for bar k + 1.
using PresoBars = std::uint32_t;
inline constexpr PresoBars presoAllBars = 0x1ff;

// The average number of throws, the one about to be made included, that it
// takes to open every bar from `open` at the moment of a throw, when each
// throw is played as the hint plays it. 0 once all are open.
double presoThrowsLeft(PresoBars open);

// The closed bars the hint opens to make `need` with `open` already open: of
// the sets that add up to it exactly, the one that leaves the fewest throws to
// come (the smallest mask of equal ones). None when no set of closed bars
// adds up to `need`: then whatever is pressed closes every bar again.
std::optional<PresoBars> presoBestSet(PresoBars open, std::int32_t need);

} // namespace quince
