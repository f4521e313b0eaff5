#pragma once

#include "games/game_class.hpp"
#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// Dice and bars: open closed bars whose numbers add up to the throw of two dice.
// Going over the throw closes every bar again and keeps the throw.
class Preso : public Game {
public:
    explicit Preso(Clock& clock) : clock_(clock) {}

    TextLabel* txtNumero1 = nullptr;
    TextLabel* txtNumero2 = nullptr;
    std::array<DisplayObject*, 9> Rejas{}; // element k: bar k + 1
    DisplayObject* Gano = nullptr;
    DisplayObject* Dado1 = nullptr;
    DisplayObject* Dado2 = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;

    void Apreto1() { abrir(1); }
    void Apreto2() { abrir(2); }
    void Apreto3() { abrir(3); }
    void Apreto4() { abrir(4); }
    void Apreto5() { abrir(5); }
    void Apreto6() { abrir(6); }
    void Apreto7() { abrir(7); }
    void Apreto8() { abrir(8); }
    void Apreto9() { abrir(9); }
    void Tirar();
    void Informacion();

    QUINCE_STATE(Numero1, Numero2, estado, suma, b, Ver, Primera);

private:
    void start() override;
    void refresh() override {}
    void abrir(std::int32_t bar);
    std::int32_t sumaCerradas() const;

    Clock& clock_;
    std::int32_t Numero1 = 0;
    std::int32_t Numero2 = 0;
    std::int32_t estado = 0; // total of the throw, 0 before the first one
    std::int32_t suma = 0;   // bars opened since the throw was made
    std::int32_t b = 0;
    std::array<std::int32_t, 9> Ver{}; // 1 while bar k + 1 is open
    std::int32_t Primera = 0;
};

} // namespace quince
