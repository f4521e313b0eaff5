#pragma once

#include "shell/element.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quince {

// A press on cell k of a board of circles and crosses, `turno` being 1 for
// circles and 2 for crosses. Two steps within one press: a circle placed by the
// first also marks the cell, so the second never puts a cross on top of it. A
// press on the opponent's mark does nothing; a press on one's own mark shows it
// again and passes the turn.
template <std::size_t Cells, std::size_t State>
void placeMark(std::size_t k, std::int32_t& turno, const std::array<DisplayObject*, Cells>& circulo,
               const std::array<DisplayObject*, Cells>& cruz,
               std::array<std::int32_t, State>& nCirculo, std::array<std::int32_t, State>& nCruz) {
    static_assert(State > Cells, "the state arrays hold every cell and the score after them");
    if (nCruz[k] != 1 && turno == 1) {
        circulo[k]->setShown(true);
        nCirculo[k] = 1;
        turno = 2;
    }
    if (nCirculo[k] != 1 && turno == 2) {
        cruz[k]->setShown(true);
        nCruz[k] = 1;
        turno = 1;
    }
}

// Empties the first `count` elements of both state arrays; the scores kept
// after the cells stay as they are.
template <std::size_t State>
void clearMarks(std::array<std::int32_t, State>& nCruz, std::array<std::int32_t, State>& nCirculo,
                std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        nCruz[k] = 0;
        nCirculo[k] = 0;
    }
}

// An empty board on screen: both banners and every marker hidden.
template <std::size_t Cells>
void hideBoard(DisplayObject* ganaste, DisplayObject* ganaste2,
               const std::array<DisplayObject*, Cells>& circulo,
               const std::array<DisplayObject*, Cells>& cruz) {
    ganaste2->setShown(false);
    ganaste->setShown(false);
    for (auto* marker : circulo)
        marker->setShown(false);
    for (auto* marker : cruz)
        marker->setShown(false);
}

} // namespace quince
