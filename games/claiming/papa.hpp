#pragma once

#include "games/game_class.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// The board is five by five boxes; box d = 5 x row + column. Horizontal lines are
// numbered column by column, 6 x column + k, with k = 0 the edge above row 0 and
// k = 5 the edge below row 4; vertical lines row by row, 6 x row + k, with k = 0
// the edge left of column 0. So each line number is a side of one box (an outer
// edge) or of two neighbours.
struct BoxSides {
    std::array<std::int32_t, 2> horizontal;
    std::array<std::int32_t, 2> vertical;
};

inline constexpr std::array<BoxSides, 25> boxSides = [] {
    std::array<BoxSides, 25> sides{};
    for (std::int32_t row = 0; row < 5; ++row) {
        for (std::int32_t column = 0; column < 5; ++column) {
            sides[static_cast<std::size_t>(5 * row + column)] = {
                {6 * column + row, 6 * column + row + 1}, {6 * row + column, 6 * row + column + 1}};
        }
    }
    return sides;
}();

// Lines and boxes: players draw lines in turn, and whoever closes a box claims
// it and draws again. Player 1 is blue, player 2 red.
class Papa : public Game {
public:
    std::array<DisplayObject*, 25> Azul{}; // box claimed by player 1
    std::array<DisplayObject*, 25> Rojo{}; // box claimed by player 2
    std::array<DisplayObject*, 30> Horizontal{};
    std::array<DisplayObject*, 30> Vertical{};
    TextLabel* txtTurno = nullptr;
    TextLabel* PuntajeRojo = nullptr;
    TextLabel* PuntajeAzul = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    DisplayObject* Fin = nullptr; // once every box has an owner
    TextLabel* txtFin = nullptr;  // who won, and by how much

    // The lines, numbered as above.
    QUINCE_OPERATIONS(Papa, horizontalOperations, 30, AHor, 0, apretarHorizontal);
    QUINCE_OPERATIONS(Papa, verticalOperations, 30, AVer, 0, apretarVertical);
    void Informacion();

    QUINCE_STATE(Turno, Estado, eVer, eHor, ContAzul, ContRojo, b, a);

private:
    void start() override;
    void refresh() override;
    void apretarHorizontal(int i);
    void apretarVertical(int i);
    void trazar(std::array<std::int32_t, 30>& lines, std::array<DisplayObject*, 30>& markers,
                int i);
    void actualizar();

    std::int32_t Turno = 1;
    std::array<std::int32_t, 25> Estado{}; // 0 free, else the owner
    std::array<std::int32_t, 30> eVer{};   // 1 once drawn
    std::array<std::int32_t, 30> eHor{};
    std::int32_t ContAzul = 0;
    std::int32_t ContRojo = 0;
    std::int32_t b = 0;
    std::int32_t a = 0; // while actualizar looks at column c: 6 x c
};

} // namespace quince
