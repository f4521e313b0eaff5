#pragma once

#include "games/mill/mill_board.hpp"

#include <array>

namespace quince {

// Where each point stands on a 7 x 7 lattice, for drawing the board: the rules
// know the points only by number, through the lines and neighbours.
struct LatticePoint {
    int column;
    int row;
};
inline constexpr std::array<LatticePoint, millPoints> millLattice{{
    {0, 0}, {3, 0}, {6, 0}, {0, 6}, {3, 6}, {6, 6}, {0, 3}, {6, 3}, // outer
    {1, 1}, {3, 1}, {5, 1}, {1, 5}, {3, 5}, {5, 5}, {1, 3}, {5, 3}, // middle
    {2, 4}, {3, 4}, {4, 4}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, // inner
}};
inline constexpr int millLatticeSize = 7;

} // namespace quince
