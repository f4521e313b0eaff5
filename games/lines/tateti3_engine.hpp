#pragma once

// The computer's player of four in a line on five by five. Too big to know
// whole in a move's time: Difícil searches as deep as a budget of nodes lets
// it, with threats followed to the end, so it takes every win it can force
// within that depth and blocks every line the other side could close next.

#include "games/lines/marks_engine.hpp"
#include "games/lines/tateti3.hpp"

#include <array>
#include <cstdint>

namespace quince {

inline constexpr auto tateti3LineMasks = [] {
    std::array<std::uint32_t, 28> masks{};
    std::size_t n = 0;
    const auto add = [&](const auto& run) {
        for (const std::int32_t start : run.starts) {
            for (const std::int32_t k : lineFrom<4>(start, run.step))
                masks[n] |= std::uint32_t{1} << k;
            ++n;
        }
    };
    add(tateti3Filas);
    add(tateti3Columnas);
    add(tateti3Diagonales);
    add(tateti3Contradiagonales);
    return masks;
}();

using Tateti3Board = MarksBoard<25, tateti3LineMasks.size()>;

// What a search found: the cell, its score for the side to move (beyond
// ±tateti3Forced a forced win or loss, the larger the sooner), the depth of
// the last search done whole, and the nodes it took.
struct Tateti3Result {
    int cell = -1;
    int score = 0;
    int depth = 0;
    std::uint64_t nodes = 0;
};
inline constexpr int tateti3Won = 10000;
inline constexpr int tateti3Forced = tateti3Won - 100;

// Deepens one mark at a time until `maxDepth` or until the next depth would
// pass `budget` nodes; the seed orders cells that look alike. The board must
// not be over.
Tateti3Result tateti3Search(const Tateti3Board& board, std::uint64_t budget, int maxDepth,
                            std::uint64_t seed);

// Difícil's budget: on this machine a move takes at most some tens of
// milliseconds with it.
inline constexpr std::uint64_t tateti3DificilNodes = 400'000;

int tateti3Choice(const Tateti3Board& board, Level level, std::uint64_t seed);

} // namespace quince
