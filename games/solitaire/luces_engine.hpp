#pragma once

// The hint of lights out: every position that can be switched off at all can
// be so in four ways on this grid (pressing a light twice undoes it, and two
// independent sets of presses change nothing), and the hint points at a light
// of the shortest of them.

#include <cstdint>
#include <optional>

namespace quince {

// Lights as a mask, bit i for light i (5 x row + column).
using LucesMask = std::uint32_t;

// The presses, as a mask, of a fewest-press way to switch every light of `lit`
// off; nullopt when none does. Of equally short ways, the one with the
// smallest mask.
std::optional<LucesMask> lucesShortestSolution(LucesMask lit);

} // namespace quince
