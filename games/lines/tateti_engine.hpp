#pragma once

// The computer's player of noughts and crosses on three by three. The game is
// small enough to know whole: Difícil looks every position up in a table of
// exact values, made once, so it never loses and wins whenever the other side
// slips.

#include "games/lines/marks_engine.hpp"
#include "games/lines/tateti.hpp"

#include <array>
#include <cstdint>

namespace quince {

inline constexpr auto tatetiLineMasks = lineMasks(tatetiLines);

using TatetiBoard = MarksBoard<9, tatetiLineMasks.size()>;

// The exact value of a position for its side to move: positive wins, higher
// the sooner; negative loses, lower the sooner; 0 draws with best play. A
// position already won or full is valued as it stands.
int tatetiValue(const TatetiBoard& board);

// The cell the side to move marks at `level` (Difícil: one of the best, the
// seed choosing among equals). The board must not be over.
int tatetiChoice(const TatetiBoard& board, Level level, std::uint64_t seed);

} // namespace quince
