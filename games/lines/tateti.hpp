#pragma once

#include "games/game_class.hpp"
#include "games/lines/line_check.hpp"
#include "games/lines/turn_text.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// Cells are numbered 3 x row + column.
inline constexpr std::array<Line<3>, 8> tatetiLines{{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8}, // rows
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8}, // columns
    {0, 4, 8},
    {2, 4, 6}, // diagonals
}};

// Noughts and crosses on three by three, with the rounds won by each side.
class Tateti : public Game {
public:
    std::array<DisplayObject*, 9> Circulo{};
    std::array<DisplayObject*, 9> Cruz{};
    std::array<TextLabel*, 2> Puntaje{}; // crosses, circles
    DisplayObject* Ganaste = nullptr;    // crosses won
    DisplayObject* Ganaste2 = nullptr;   // circles won
    TextLabel* textoTurno = nullptr;     // who plays next, or the draw

    // The cells: circulo1 for cell 0.
    QUINCE_OPERATIONS(Tateti, cellOperations, 9, circulo, 1, marcar);
    void Siguiente();

    QUINCE_STATE(NCruz, Ncirculo, Turno);

private:
    void start() override;
    void refresh() override;
    void marcar(int k);
    void vaciarCeldas();

    // Elements 0-8 the cells, 9 unused, 10 the rounds won.
    std::array<std::int32_t, 11> NCruz{};
    std::array<std::int32_t, 11> Ncirculo{};
    std::int32_t Turno = 1; // 1 circles, 2 crosses
    // What the turn line remembers between frames; drawing only, not state.
    lines::PassWatch paso;
};

} // namespace quince
