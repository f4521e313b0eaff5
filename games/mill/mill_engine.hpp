#pragma once

// The computer's player of both mill games. One engine serves the two: they
// differ only in where a piece may go in the moving phase, which the variant
// says. Its board is its own (a bit mask of points per side), so that the
// search runs without the game and a test keeps it side by side with the real
// one.

#include "games/engine.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quince {

class MillGame;

enum class MillVariant {
    Classic, // a piece steps to a neighbouring point; flies at three pieces
    Flying,  // every piece flies to any empty point, at any count
};

inline constexpr int millPiecesEach = 8;

// The points of a mask. std::popcount is a library call on targets without an
// instruction for it (plain x86-64, WebAssembly's baseline), and the search
// counts at every node.
constexpr int millCount(std::uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return static_cast<int>((((v + (v >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24);
}

// A whole turn: a placement or a move, and the piece taken when it closes a mill.
struct MillMove {
    std::int8_t from = -1; // -1 for a placement
    std::int8_t to = -1;
    std::int8_t take = -1; // -1 when no mill is closed
};

// The board between two turns. Side 0 is red (cell state 1, who begins), side 1
// green; bit k of a mask is point k. A side places while it has pieces in hand;
// both place their eight turn about, so the side to move and its hand say the
// phase.
struct MillPosition {
    std::array<std::uint32_t, 2> men{};
    std::array<std::int8_t, 2> hand{millPiecesEach, millPiecesEach};
    int side = 0;

    static constexpr std::uint32_t allPoints = (1u << 24) - 1;

    std::uint32_t empty() const { return allPoints & ~(men[0] | men[1]); }
    int count(int s) const { return millCount(men[static_cast<std::size_t>(s)]); }
    bool placing() const { return hand[side] > 0; }
    bool movingPhase() const { return hand[0] == 0 && hand[1] == 0; }
    // Whether side s may take any piece to any empty point when it moves.
    bool flies(MillVariant variant, int s) const {
        return variant == MillVariant::Flying || count(s) <= 3;
    }
    // 1 when red has won, 2 green, 0 while the game goes on: only in the moving
    // phase, green's count looked at first, as the game's refresh does.
    int winner() const {
        if (!movingPhase())
            return 0;
        if (count(1) <= 2)
            return 1;
        if (count(0) <= 2)
            return 2;
        return 0;
    }
    // The position itself in 57 bits: both masks, the side and both hands.
    std::uint64_t key() const {
        return std::uint64_t{men[0]} | std::uint64_t{men[1]} << 24 | std::uint64_t(side) << 48 |
               std::uint64_t(hand[0]) << 49 | std::uint64_t(hand[1]) << 53;
    }
    void play(const MillMove& move);

    bool operator==(const MillPosition&) const = default;
};

// More than any position has: eight pieces that each fly to one of at most 22
// empty points, each closing a mill with eight pieces to take.
inline constexpr int millMaxMoves = 8 * 22 * 8;

// The whole turns of the side to move, appended to `out`; none for a side that
// is blocked (classic game, four or more pieces, no empty neighbour).
void millMoves(const MillPosition& position, MillVariant variant, std::vector<MillMove>& out);
// Whether a piece arriving on `to` closes a line of `own` (which no longer
// holds the point the piece came from).
bool millCloses(int to, std::uint32_t own);

// Where the game stands press by press: the turn a press belongs to, and what
// that press does.
enum class MillStage {
    Place,       // a placement is due
    Select,      // the mover picks the piece to move
    Destination, // the picked piece is waiting for its point
    Remove,      // a mill was closed: the mover takes a piece of the other side
    Over,
};

// The stage's name, for tests and benchmarks to print.
constexpr const char* millStageName(MillStage s) {
    switch (s) {
    case MillStage::Place:
        return "place";
    case MillStage::Select:
        return "select";
    case MillStage::Destination:
        return "destination";
    case MillStage::Remove:
        return "remove";
    case MillStage::Over:
        break;
    }
    return "over";
}

struct MillTurn {
    // At Remove: the board after the move, the mover still `side`.
    MillPosition position;
    MillStage stage = MillStage::Place;
    int selected = -1; // at Destination
    int winner = 0;    // at Over: 1 red, 2 green

    // 1 (red) or 2 (green) whose press is due; 0 when over.
    int presser() const { return stage == MillStage::Over ? 0 : position.side + 1; }
    // The points a press may go to now, as a mask; 0 when the round is over or
    // the mover is blocked.
    std::uint32_t presses(MillVariant variant) const;
    // A press on `point`, which `presses` allows.
    void press(MillVariant variant, int point);

    bool operator==(const MillTurn&) const = default;
};

// The turn as the game shows it: its board and fields, and its banners once a
// win has been shown. Nothing of a mill game is hidden from either player.
std::optional<MillTurn> millTurnOf(const MillGame& game);

// What a search looked at for its answer, for the benchmarks.
struct MillSearchStats {
    std::uint64_t nodes = 0;
    int depth = 0; // whole turns, of the last search completed
};

// The point the side to press should press, at `level`, with its random choices
// drawn from `seed`; none when over or blocked. Its searches stop at a count of
// nodes, so the answer is the same wherever it runs.
std::optional<int> millChoose(const MillTurn& turn, MillVariant variant, Level level,
                              std::uint64_t seed, MillSearchStats* stats = nullptr);

std::unique_ptr<Engine> makeMillEngine(MillVariant variant);

} // namespace quince
