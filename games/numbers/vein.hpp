#pragma once

#include "games/game_class.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// What the opponent's last turn allows in this one: a number is taken while the
// turn's count is at most `takesUpTo`, and passing right after taking number
// `refusedAt` of the turn is refused (0: never refused).
struct TurnRule {
    std::int32_t takesUpTo;
    std::int32_t refusedAt;
};

// Indexed by how many numbers the opponent took in the turn before (0 only in
// the first turn of the game): the counts allowed are 1-3, 2-3, 1 or 3, 1-2.
inline constexpr std::array<TurnRule, 4> veinTurnRules{{{2, 0}, {2, 1}, {2, 2}, {1, 0}}};

// Twenty-one for two: in turns of one to three numbers the players count to 21,
// never taking as many numbers as the opponent took just before.
class Vein : public Game {
public:
    static constexpr std::int32_t numeros = 21;

    std::array<ImageElement*, numeros> Num{}; // element 0 is the number 1
    TextLabel* txtTurno = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    DisplayObject* Fin = nullptr; // once the 21 is taken: the count is over

    void apretar();
    void pasar();
    void Informacion();

    QUINCE_STATE(turno, numero, cont1, cont2, o, a, b, avil);

private:
    void start() override;
    void refresh() override;

    std::int32_t turno = 1;  // player to move, 1 or 2
    std::int32_t numero = 0; // numbers taken so far: the next one to colour
    std::int32_t cont1 = 0;  // player 1's count in this turn, or in the last one
    std::int32_t cont2 = 0;
    std::int32_t o = 0; // 1 once passing was tried, until the next number press
    std::int32_t a = 0; // 1 once player 1 has pressed the number button
    std::int32_t b = 0;
    bool avil = true; // whether the player to move may pass now
};

} // namespace quince
