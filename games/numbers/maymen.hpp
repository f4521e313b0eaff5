#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <cstdint>

namespace quince {

// Higher or lower: guess whether the next digit beats the one shown; one wrong
// guess ends the game.
class MayMen : public Game {
public:
    explicit MayMen(Clock& clock) : clock(clock) {}

    TextLabel* txtNum = nullptr;
    TextLabel* txtCont = nullptr;
    DisplayObject* bomba = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;

    void mayor() { adivinar(+1); }
    void menor() { adivinar(-1); }
    void Informacion();
    void start() override;

    QUINCE_STATE(num, num1, cont, a, b);

private:
    void refresh() override;
    void generarRandom();
    // `direction` +1 for higher, -1 for lower.
    void adivinar(std::int32_t direction);

    Clock& clock;
    std::int32_t num = 0;
    std::int32_t num1 = 0;
    std::int32_t cont = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

} // namespace quince
