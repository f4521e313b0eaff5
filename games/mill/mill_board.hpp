#pragma once

#include "games/game_class.hpp"
#include "games/lines/line_check.hpp"
#include "shell/element.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quince {

// The 24 points lie on three nested squares: outer 0-7, middle 8-15, inner
// 16-23 (the inner one numbered from its bottom row up).
inline constexpr std::size_t millPoints = 24;

// The order matters: it is the index into the line availability and the order in
// which the mill check visits the lines. The middle entry is the middle point.
inline constexpr std::array<Line<3>, 16> millLines{{
    {0, 1, 2},    // outer, top
    {0, 6, 3},    // outer, left
    {2, 7, 5},    // outer, right
    {8, 9, 10},   // middle, top
    {11, 12, 13}, // middle, bottom
    {8, 14, 11},  // middle, left
    {10, 15, 13}, // middle, right
    {19, 20, 21}, // inner, top
    {16, 17, 18}, // inner, bottom
    {19, 22, 16}, // inner, left
    {21, 23, 18}, // inner, right
    {1, 9, 20},   // column 3, upper cross line
    {17, 12, 4},  // column 3, lower cross line
    {6, 14, 22},  // row 3, left cross line
    {23, 15, 7},  // row 3, right cross line
    {3, 4, 5},    // outer, bottom
}};

// Points next to each other on one line, padded with noPoint. Side middles have
// three or four neighbours, corners two.
inline constexpr std::int32_t noPoint = -1;
using Neighbours = std::array<std::int32_t, 4>;
inline constexpr std::array<Neighbours, millPoints> millNeighbours{{
    {1, 6, noPoint, noPoint},   // 0
    {0, 2, 9, noPoint},         // 1
    {1, 7, noPoint, noPoint},   // 2
    {4, 6, noPoint, noPoint},   // 3
    {3, 5, 12, noPoint},        // 4
    {4, 7, noPoint, noPoint},   // 5
    {0, 3, 14, noPoint},        // 6
    {2, 5, 15, noPoint},        // 7
    {9, 14, noPoint, noPoint},  // 8
    {1, 8, 10, 20},             // 9
    {9, 15, noPoint, noPoint},  // 10
    {12, 14, noPoint, noPoint}, // 11
    {4, 11, 13, 17},            // 12
    {12, 15, noPoint, noPoint}, // 13
    {6, 8, 11, 22},             // 14
    {7, 10, 13, 23},            // 15
    {17, 22, noPoint, noPoint}, // 16
    {12, 16, 18, noPoint},      // 17
    {17, 23, noPoint, noPoint}, // 18
    {20, 22, noPoint, noPoint}, // 19
    {9, 19, 21, noPoint},       // 20
    {20, 23, noPoint, noPoint}, // 21
    {14, 16, 19, noPoint},      // 22
    {15, 18, 21, noPoint},      // 23
}};

// What both mill games share: the points with their pieces, the mills and the
// removal a mill grants. Each game object is its own board, so the two games
// never share state. Cell states: 0 empty, 1 red, 2 green.
class MillBoard {
public:
    std::array<DisplayObject*, millPoints> fRojo{};
    std::array<DisplayObject*, millPoints> fVerde{};
    DisplayObject* goEliminar = nullptr;
    TextLabel* txtEliminar = nullptr;

    QUINCE_STATE(estado, avil, turno, e, ifichasRojas, ifichasVerdes);

protected:
    // Points come in as the int of the bound operations.
    static constexpr std::size_t at(int n) { return static_cast<std::size_t>(n); }

    // Empty points, no markers, every line available, nothing to remove, red to play.
    void vaciarTablero();
    void chequeo(int n);
    void chequeoAvil();
    void Elimin(int n);
    // A press while a removal is pending: only a piece of the player named by
    // `turno` can be taken.
    void eliminarFicha(int n);
    void dibujarTablero();

    // The piece count of player 1 (red) or 2 (green).
    std::int32_t& fichasDe(std::int32_t jugador) {
        return jugador == 1 ? ifichasRojas : ifichasVerdes;
    }
    std::int32_t fichasDe(std::int32_t jugador) const {
        return jugador == 1 ? ifichasRojas : ifichasVerdes;
    }

    std::array<std::int32_t, millPoints> estado{};
    std::array<std::int32_t, millLines.size()> avil{};
    std::int32_t turno = 0;
    std::int32_t e = 0;
    std::int32_t ifichasRojas = 0;
    std::int32_t ifichasVerdes = 0;
};

} // namespace quince
