#pragma once

// The computer's player of lines and boxes. Its board is its own, one bit per
// line and a count of drawn sides per box, so that the search runs without the
// game and a test keeps it side by side with the real one.
//
// Difícil searches the rest of the game exactly once 34 lines or fewer are left,
// or no line is left that gives nothing away: it then takes free boxes,
// declines the last two of a chain (four of a loop) when keeping control pays,
// hands a chain of two over by its middle line, and fights for the last line
// that gives nothing away. Before that it takes what it is given and draws
// lines that give nothing away. Normal takes every box it can and gives
// nothing away while it can, then gives the least; Fácil takes a box when it
// can and otherwise draws at random, usually a line that gives nothing away.

#include "games/engine.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quince {

class Papa;

inline constexpr int papaLineCount = 60;
inline constexpr int papaBoxCount = 25;

// Line l of the engine is horizontal line l of the game for l < 30 and vertical
// line l - 30 above: one number for each of the sixty.
struct PapaGeometry {
    // The one or two boxes a line is a side of, -1 for none.
    std::array<std::array<std::int8_t, 2>, papaLineCount> boxesOf;
    // The four sides of each box, as a mask of lines.
    std::array<std::uint64_t, papaBoxCount> sidesOf;
};
const PapaGeometry& papaGeometry();

std::string papaOperation(int line); // "AHor6", "AVer6"
std::optional<int> papaLineOf(std::string_view operation);

// The game as the rules see it: the lines drawn, who owns each box, and who
// draws next.
struct PapaBoard {
    std::uint64_t lines = 0;
    std::array<std::int8_t, papaBoxCount> sides{}; // drawn sides of each box
    std::array<std::int8_t, papaBoxCount> owner{}; // 0, or the side that closed it
    std::array<int, 3> boxes{};                    // [1] and [2]: boxes each side holds
    int side = 1;                                  // to draw next

    bool drawn(int line) const { return (lines >> line & 1) != 0; }
    // Draws a line that is not drawn yet and gives the boxes it closes: with
    // none the turn passes.
    int play(int line);
    bool over() const { return boxes[1] + boxes[2] == papaBoxCount; }
    // The side with more boxes once all are claimed (25 cannot be shared), or 0.
    int winner() const { return !over() ? 0 : boxes[1] > boxes[2] ? 1 : 2; }
    std::uint64_t undrawn() const { return ~lines & ((std::uint64_t{1} << papaLineCount) - 1); }
};

PapaBoard papaBoardOf(const Papa& game);

// Exact values of positions: how many more boxes than the other side the side
// to move will take from here on, with best play on both sides. A value depends
// on the lines drawn alone, so a table keeps them by the line mask. Negamax with
// alpha-beta over the lines, two rules cutting the moves it tries: a box that
// can be taken without opening the next one of a chain is taken at once, and
// where a chain is being taken only its next box and the line that leaves its
// last two (the double deal) are tried.
class PapaSolver {
public:
    explicit PapaSolver(int tableBits = 20);

    // The value of `board` for its side to move, or nullopt once `budget`
    // nodes are spent.
    std::optional<int> value(const PapaBoard& board, std::uint64_t budget);
    // A best line and its value: among lines of equal value the first in
    // `order`, which must hold every undrawn line.
    struct Best {
        int line;
        int value;
    };
    std::optional<Best> best(const PapaBoard& board, const std::vector<int>& order,
                             std::uint64_t budget);

    std::uint64_t nodes() const { return nodes_; }

private:
    struct Entry {
        std::uint64_t key = 0; // the line mask
        std::int8_t low = 0;   // the value lies in [low, high]
        std::int8_t high = 0;
        std::int8_t line = -1;   // the best line found there, tried first next time
        std::int8_t open = 0;    // lines undrawn there: the more, the dearer to find again
        std::uint16_t stamp = 0; // of the search that wrote it
    };

    void load(const PapaBoard& board);
    int draw(int line);
    void undraw(int line);
    int negamax(int alpha, int beta);
    int tryLine(int line, int alpha, int beta);
    Entry* find(std::uint64_t key);
    void store(std::uint64_t key, int value, int alpha, int beta, int line);

    // The first of the two places a key may take.
    std::size_t slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15) >> shift_) & ~std::size_t{1};
    }

    std::vector<Entry> table_;
    int shift_;
    std::uint16_t stamp_ = 0;
    std::uint64_t lines_ = 0;
    int open_ = 0; // lines not drawn
    std::array<std::int8_t, papaBoxCount> sides_{};
    std::uint32_t two_ = 0;   // boxes with two sides drawn, a bit each
    std::uint32_t three_ = 0; // and with three
    int left_ = 0;            // boxes not yet claimed
    std::uint64_t nodes_ = 0;
    std::uint64_t budget_ = 0;
    bool outOfBudget_ = false;
};

// What one choice cost, for the benchmark.
struct PapaSearchStats {
    std::uint64_t nodes = 0;
    bool exact = false; // decided by the exact search
};

// The line a side draws at `level`: nullopt when the game is over.
std::optional<int> papaChoose(const PapaBoard& board, Level level, std::uint64_t seed,
                              PapaSearchStats* stats = nullptr);

} // namespace quince
