#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <array>
#include <cstdint>

namespace quince {

// The code breaker: a hidden code of four different digits, eight tries to find it.
class Camaleon : public Game {
public:
    explicit Camaleon(Clock& clock) : clock(clock) {}

    // A guess row before it has matched the code; the scene draws the rows in it.
    static constexpr Colour colorIntento = theme::text;

    std::array<TextLabel*, 8> txtNumero{};
    std::array<TextLabel*, 8> txtBien{};
    std::array<TextLabel*, 8> txtMal{};
    std::array<TextLabel*, 8> txtMaso{};
    InputField* Ingreso = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;

    void Generar();
    void Informacion();
    void start() override;

    QUINCE_STATE(iNumero, iBien, iMaso, Cont, a, b);

private:
    void refresh() override;
    void NumRandom();

    Clock& clock;
    std::array<std::int32_t, 4> iNumero{};
    std::array<std::int32_t, 8> iBien{};
    std::array<std::int32_t, 8> iMaso{};
    std::int32_t Cont = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

} // namespace quince
