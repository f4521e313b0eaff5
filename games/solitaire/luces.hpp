#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quince {

// The lights a press switches, in the order they switch: the light itself, then
// its neighbours on the grid. Lights are numbered 5 x row + column, and a light on
// an edge has no neighbour beyond it: the grid does not wrap from row to row.
struct Vecindad {
    std::size_t cuantas = 0;
    std::array<std::int32_t, 5> luces{};
};

// Corners switch 3 lights, edges 4 (the light, then its neighbours: top edge left,
// right, below; left edge right, above, below; right edge left, above, below;
// bottom edge left, above, right) and inner lights 5 (left, right, above, below).
inline constexpr std::array<Vecindad, 25> vecindades{{
    // row 0
    {3, {0, 1, 5}},
    {4, {1, 0, 2, 6}},
    {4, {2, 1, 3, 7}},
    {4, {3, 2, 4, 8}},
    {3, {4, 3, 9}},
    // row 1
    {4, {5, 6, 0, 10}},
    {5, {6, 5, 7, 1, 11}},
    {5, {7, 6, 8, 2, 12}},
    {5, {8, 7, 9, 3, 13}},
    {4, {9, 8, 4, 14}},
    // row 2
    {4, {10, 11, 5, 15}},
    {5, {11, 10, 12, 6, 16}},
    {5, {12, 11, 13, 7, 17}},
    {5, {13, 12, 14, 8, 18}},
    {4, {14, 13, 9, 19}},
    // row 3
    {4, {15, 16, 10, 20}},
    {5, {16, 15, 17, 11, 21}},
    {5, {17, 16, 18, 12, 22}},
    {5, {18, 17, 19, 13, 23}},
    {4, {19, 18, 14, 24}},
    // row 4
    {3, {20, 21, 15}},
    {4, {21, 20, 16, 22}},
    {4, {22, 21, 17, 23}},
    {4, {23, 22, 18, 24}},
    {3, {24, 23, 19}},
}};

// Lights out on five by five: each press switches a light and its neighbours;
// the start is random and the count of presses is all the game keeps.
class Luces : public Game {
public:
    explicit Luces(Clock& clock) : clock_(clock) {}

    std::array<DisplayObject*, 25> Amarillo{}; // lit
    std::array<DisplayObject*, 25> Blanco{};   // unlit
    TextLabel* txtPuntaje = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    DisplayObject* Fin = nullptr; // once every light is off
    TextLabel* txtFin = nullptr;  // and in how many presses

    // The lights, in light order.
    QUINCE_OPERATIONS(Luces, lightOperations, 25, Boton, 0, presionar);
    void Informacion();

    QUINCE_STATE(Estado, puntaje, b);

private:
    void start() override;
    void refresh() override;
    void presionar(std::int32_t i);
    void CambiarEstado(std::int32_t i);

    std::array<std::int32_t, 25> Estado{}; // 1 lit, 0 unlit
    std::int32_t puntaje = 0;              // presses made
    std::int32_t b = 0;                    // information toggle
    Clock& clock_;
};

} // namespace quince
