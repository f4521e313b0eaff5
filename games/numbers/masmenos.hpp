#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <cstdint>

namespace quince {

// The plus-minus balance: two buttons, each with a digit and a sign that flips on
// every press, and a total that must stay between -10 and 10.
class masmenos : public Game {
public:
    explicit masmenos(Clock& clock) : clock(clock) {}

    TextLabel* txtTotal = nullptr;
    TextLabel* txtE1 = nullptr;
    TextLabel* txtE2 = nullptr;
    TextLabel* txtcont = nullptr;
    DisplayObject* ve1 = nullptr; // button 1 adds next
    DisplayObject* ve2 = nullptr; // button 2 adds next
    DisplayObject* re1 = nullptr; // button 1 subtracts next
    DisplayObject* re2 = nullptr; // button 2 subtracts next
    DisplayObject* bom = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;

    void apreta1();
    void apreta2();
    void Informacion();
    void start() override;

    QUINCE_STATE(e1, e2, t1, t2, total, a, cont, b);

private:
    void refresh() override;
    void generarRandom1();
    void generarRandom2();
    std::int32_t sortear();
    // One press of a button whose first press has the sign `signoInicial`.
    // False when the game is over and nothing was done.
    bool aplicar(std::int32_t e, std::int32_t& t, DisplayObject* ve, DisplayObject* re,
                 std::int32_t signoInicial);

    Clock& clock;
    std::int32_t e1 = 0;
    std::int32_t e2 = 0;
    std::int32_t t1 = 0;
    std::int32_t t2 = 0;
    std::int32_t total = 0;
    std::int32_t a = 0;
    std::int32_t cont = 0;
    std::int32_t b = 0;
};

} // namespace quince
