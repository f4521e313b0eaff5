#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// The code breaker: a hidden code of four different digits, eight tries to find it.
class Camaleon : public Game {
public:
    // `colorIntento` is the colour of a guess row until it matches the code: the
    // scene draws the rows in it, and a new game gives it back to every row.
    Camaleon(Clock& clock, Colour colorIntento) : clock(clock), colorIntento(colorIntento) {}

    std::array<TextLabel*, 8> txtNumero{};
    std::array<TextLabel*, 8> txtBien{};
    std::array<TextLabel*, 8> txtMal{};
    std::array<TextLabel*, 8> txtMaso{};
    InputField* Ingreso = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    DisplayObject* Fin = nullptr; // once the code is found, or the tries are spent
    TextLabel* txtFin = nullptr;  // the try that found it

    void Generar();
    void Informacion();
    void start() override;

    QUINCE_STATE(iNumero, iBien, iMaso, Cont, a, b);

private:
    void refresh() override;
    void NumRandom();

    Clock& clock;
    const Colour colorIntento;
    std::array<std::int32_t, 4> iNumero{};
    std::array<std::int32_t, 8> iBien{};
    std::array<std::int32_t, 8> iMaso{};
    std::int32_t Cont = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

} // namespace quince
