#pragma once

// The computer's player of the hidden bombs. Nothing but luck decides a round:
// a side cannot know where the other hid its bombs, so every cell it has not
// hidden one under is as good as any other, and a player that picks at random
// among them plays as well as anyone can. So there is one level. It hides its
// two bombs at random and uncovers at random among the covered cells that do
// not hold one of its own.
//
// The game keeps every bomb as the same cell state, whoever hid it, so the
// engine remembers which cells it chose itself; what it reads from the game
// is only which cells are still covered.

#include "games/engine.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quince {

class Reversi;

inline constexpr int reversiCells = 64;
inline constexpr int reversiBombs = 4;

std::string reversiOperation(int cell); // "A17"
std::optional<int> reversiCellOf(std::string_view operation);

// A round as the rules play it, with everything in it, the bombs of both sides
// too: the tests keep it beside the real game, and the engine never sees one.
struct ReversiBoard {
    std::uint64_t bombs = 0;
    std::uint64_t uncovered = 0;
    int hidden = 0; // placement presses made, 0 to 4
    int side = 1;   // to uncover next, once all four are hidden
    int loser = 0;  // who uncovered a bomb; the round is then over

    // Whose press is due: the first two bombs are player 1's, the last two
    // player 2's; 0 once the round is over.
    int toMove() const;
    int winner() const { return loser == 0 ? 0 : 3 - loser; }
    // Whether a press on the cell changes anything.
    bool takes(int cell) const;
    void press(int cell);
    void nextRound() { *this = ReversiBoard{}; }
};

// What the side to move may know of the round: which cells are covered, and
// nothing about what lies under them.
struct ReversiView {
    int side = 0;   // whose press is due, 0 for none
    int hidden = 0; // placement presses made so far
    std::uint64_t covered = 0;
    std::array<int, 2> score{}; // bombs each side has stepped on: which round this is
};

ReversiView reversiViewOf(const Reversi& game);

} // namespace quince
