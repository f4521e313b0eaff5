#pragma once

// The hint of peg solitaire: the next press of a sequence of jumps that leaves
// one peg, in the centre hole where that can still be reached, and the proof
// that one peg cannot be reached when it cannot. The search keeps its own
// board, one bit per hole, with the board's jumps as masks.

#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace quince {

// Pegs as a mask: bit i for a peg in hole i.
using PegMask = std::uint64_t;

struct PegJump {
    std::int32_t from = 0; // the peg that jumps
    std::int32_t over = 0; // the peg jumped, which leaves the board
    std::int32_t to = 0;   // the empty hole it lands in
    friend constexpr bool operator==(const PegJump&, const PegJump&) = default;
};

// What can still be reached from a position.
enum class PegGoal {
    Centre,  // one peg, in the centre hole
    OnePeg,  // one peg, but not in the centre
    None,    // never one peg
    Unknown, // the search ran out of nodes before it could tell
};

struct PegPlan {
    PegGoal goal = PegGoal::Unknown;
    std::vector<PegJump> jumps; // the way to the goal, when there is one
    std::uint64_t nodes = 0;    // positions the search looked at
};

// How many positions a search may look at, by board: a short depth-first
// search first, which settles most positions, and a long one last, after the
// beams, only where there are few enough pegs for it to get to the end: on
// the larger board, early in a game, it never does. `total` bounds all of
// them together, beams included, over every goal a solve looks for: a
// position past saving with no proof short of a search to the end would
// otherwise take every search's whole budget in turn, seconds on this
// machine. What the long searches give there is mostly that proof, rarely a
// way: over random games, these totals find every way the searches without
// them found (the larger board's needs its widest beam to finish). Counted,
// never timed, so a position always gets the same answer.
struct PegBudget {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    int lastPegs = 64; // the most pegs the long search is tried with
    std::uint64_t total = std::numeric_limits<std::uint64_t>::max();
};
inline constexpr PegBudget solitoBudget{300'000, 6'000'000, 64, 2'000'000};
inline constexpr PegBudget unoSoloBudget{20'000, 2'000'000, 32, 1'800'000};

// The jumps the search's board allows from `pegs`, in its order.
std::vector<PegJump> solitoJumps(PegMask pegs);
std::vector<PegJump> unoSoloJumps(PegMask pegs);

// Solves from `pegs` on either board.
PegPlan solveSolito(PegMask pegs, PegBudget budget = solitoBudget);
PegPlan solveUnoSolo(PegMask pegs, PegBudget budget = unoSoloBudget);

} // namespace quince
