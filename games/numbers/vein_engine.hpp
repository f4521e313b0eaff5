#pragma once

// The computer's partner in twenty-one. The game names no winner, so there is
// nothing to play well: the computer counts along, taking turns of a length
// the rules allow, chosen at random. One level.

#include "games/engine.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quince {

class Vein;

// A turn as the rules see it: what the side to move has taken in it, what the
// other took in the turn before, and what the pass button would do.
struct VeinTurn {
    int side = 1;        // to press, 1 or 2
    int taken = 0;       // numbers coloured so far, 0 to 21
    int mine = 0;        // numbers the side has taken in this turn
    int theirs = 0;      // numbers the other took in its last turn (0 before the first)
    bool armed = true;   // no pass tried since the last number press
    bool opened = false; // player 1 has pressed the number button
    bool mayPass = true; // the count taken allows passing

    static constexpr int numbers = 21;

    bool over() const { return taken >= numbers; }
    // Whether the number button colours a number now.
    bool canTake() const;
    // Whether the pass button hands the turn over now.
    bool canPass() const { return armed && opened && mayPass; }
    void take();
    void pass();
};

VeinTurn veinTurnOf(const Vein& game);

// The press the side to move makes ("apretar" or "pasar"), nullopt when none
// does anything: each turn length the rules allow from here is as likely.
std::optional<std::string_view> veinChoose(const VeinTurn& turn, std::uint64_t seed);

} // namespace quince
