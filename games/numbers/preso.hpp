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
    // Bars chosen toward the throw on the dice, until it is matched or overshot.
    std::array<DisplayObject*, 9> Elegidas{};
    // For a moment after every bar closes again: why.
    DisplayObject* Cierre = nullptr;
    TextLabel* txtCierre = nullptr;
    // Which throw is on the dice ("Tirada 3"), and once won how many it took.
    TextLabel* txtTiradas = nullptr;

    // The bars: Apreto1 opens bar 1, element 0.
    QUINCE_OPERATIONS(Preso, barOperations, 9, Apreto, 1, abrir);
    void Tirar();
    void Informacion();
    // The scene tells which bar was pressed, after the press: once all close
    // again the bars no longer say whether the press went over. Drawing only.
    void notarReja(std::int32_t k) { rejaTocada = k; }

    QUINCE_STATE(Numero1, Numero2, estado, suma, b, Ver, Primera);

    // The throws made so far, the one on the dice among them; once won, the
    // throws it took. Kept on screen rather than in a field, so that undo and
    // a resumed game bring it back as they bring back what the player sees,
    // and a save from before it was counted still plays again.
    std::int32_t tiradas() const;

private:
    void start() override;
    void refresh() override;
    void abrir(std::int32_t k); // bar k + 1
    std::int32_t sumaCerradas() const;

    Clock& clock_;
    std::int32_t Numero1 = 0;
    std::int32_t Numero2 = 0;
    std::int32_t estado = 0; // total of the throw, 0 before the first one
    std::int32_t suma = 0;   // bars opened since the throw was made
    std::int32_t b = 0;
    std::array<std::int32_t, 9> Ver{}; // 1 while bar k + 1 is open
    std::int32_t Primera = 0;

    // Not game state: what the frame refresh remembers from the last frame.
    std::int32_t rejaTocada = -1;
    std::array<std::int32_t, 9> verAntes{};
    std::int32_t sumaAntes = 0;
    std::int32_t tiradaAntes = 0;
    std::int64_t cierreHasta = 0;
};

} // namespace quince
