#pragma once

#include "games/game_class.hpp"
#include "games/lines/line_check.hpp"
#include "games/lines/turn_text.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// Cells are numbered 5 x row + column; a line is four cells in a row. Each run
// starts only where four cells fit, so no line wraps onto the next row.
inline constexpr LineRun<10> tateti3Filas{1, {0, 1, 5, 6, 10, 11, 15, 16, 20, 21}};
inline constexpr LineRun<10> tateti3Columnas{5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
inline constexpr LineRun<4> tateti3Diagonales{6, {0, 1, 5, 6}};       // down and right
inline constexpr LineRun<4> tateti3Contradiagonales{4, {3, 4, 8, 9}}; // down and left

// Four in a line on five by five, circles against crosses, with the rounds won
// by each side.
class Tateti3 : public Game {
public:
    std::array<DisplayObject*, 25> Circulo{};
    std::array<DisplayObject*, 25> Cruz{};
    std::array<TextLabel*, 2> Puntaje{}; // crosses, circles
    DisplayObject* Ganaste = nullptr;    // circles won
    DisplayObject* Ganaste2 = nullptr;   // crosses won
    TextLabel* textoTurno = nullptr;     // who plays next, or the draw

    // The cells: circulo1 for cell 0.
    QUINCE_OPERATIONS(Tateti3, cellOperations, 25, circulo, 1, FuncionAux);
    void FuncionAux(std::int32_t i);
    void Siguiente();

    QUINCE_STATE(NCruz, Ncirculo, Turno);

private:
    void start() override;
    void refresh() override;
    void Horizonatal(std::int32_t i);
    void Vertical(std::int32_t i);
    void DigonalDerecha(std::int32_t i);
    void DiagonalIzquierda(std::int32_t i);
    void probarLinea(const Line<4>& line);
    void vaciarCeldas();

    // Elements 0-24 the cells, 25 unused, 26 the rounds won.
    std::array<std::int32_t, 27> NCruz{};
    std::array<std::int32_t, 27> Ncirculo{};
    std::int32_t Turno = 1; // 1 circles, 2 crosses
    // What the turn line remembers between frames; drawing only, not state.
    lines::PassWatch paso;
};

} // namespace quince
