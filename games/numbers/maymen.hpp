#pragma once

#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <cstdint>

namespace quince {

struct GameInspector;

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

private:
    friend struct GameInspector; // the press fuzzer checks the game's rules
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
