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

    void AHor0() { apretarHorizontal(0); }
    void AHor1() { apretarHorizontal(1); }
    void AHor2() { apretarHorizontal(2); }
    void AHor3() { apretarHorizontal(3); }
    void AHor4() { apretarHorizontal(4); }
    void AHor5() { apretarHorizontal(5); }
    void AHor6() { apretarHorizontal(6); }
    void AHor7() { apretarHorizontal(7); }
    void AHor8() { apretarHorizontal(8); }
    void AHor9() { apretarHorizontal(9); }
    void AHor10() { apretarHorizontal(10); }
    void AHor11() { apretarHorizontal(11); }
    void AHor12() { apretarHorizontal(12); }
    void AHor13() { apretarHorizontal(13); }
    void AHor14() { apretarHorizontal(14); }
    void AHor15() { apretarHorizontal(15); }
    void AHor16() { apretarHorizontal(16); }
    void AHor17() { apretarHorizontal(17); }
    void AHor18() { apretarHorizontal(18); }
    void AHor19() { apretarHorizontal(19); }
    void AHor20() { apretarHorizontal(20); }
    void AHor21() { apretarHorizontal(21); }
    void AHor22() { apretarHorizontal(22); }
    void AHor23() { apretarHorizontal(23); }
    void AHor24() { apretarHorizontal(24); }
    void AHor25() { apretarHorizontal(25); }
    void AHor26() { apretarHorizontal(26); }
    void AHor27() { apretarHorizontal(27); }
    void AHor28() { apretarHorizontal(28); }
    void AHor29() { apretarHorizontal(29); }
    void AVer0() { apretarVertical(0); }
    void AVer1() { apretarVertical(1); }
    void AVer2() { apretarVertical(2); }
    void AVer3() { apretarVertical(3); }
    void AVer4() { apretarVertical(4); }
    void AVer5() { apretarVertical(5); }
    void AVer6() { apretarVertical(6); }
    void AVer7() { apretarVertical(7); }
    void AVer8() { apretarVertical(8); }
    void AVer9() { apretarVertical(9); }
    void AVer10() { apretarVertical(10); }
    void AVer11() { apretarVertical(11); }
    void AVer12() { apretarVertical(12); }
    void AVer13() { apretarVertical(13); }
    void AVer14() { apretarVertical(14); }
    void AVer15() { apretarVertical(15); }
    void AVer16() { apretarVertical(16); }
    void AVer17() { apretarVertical(17); }
    void AVer18() { apretarVertical(18); }
    void AVer19() { apretarVertical(19); }
    void AVer20() { apretarVertical(20); }
    void AVer21() { apretarVertical(21); }
    void AVer22() { apretarVertical(22); }
    void AVer23() { apretarVertical(23); }
    void AVer24() { apretarVertical(24); }
    void AVer25() { apretarVertical(25); }
    void AVer26() { apretarVertical(26); }
    void AVer27() { apretarVertical(27); }
    void AVer28() { apretarVertical(28); }
    void AVer29() { apretarVertical(29); }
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
