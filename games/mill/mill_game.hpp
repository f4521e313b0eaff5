#pragma once

#include "games/mill/mill_board.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace quince {

// The turn cycle both mill games follow: eight pieces each placed turn about,
// red first, then moves turn about until one side is down to two pieces. Only
// which piece may leave and where it may go differ; each game says so through
// the three rules of the moving phase below.
class MillGame : public Game, public MillBoard {
public:
    DisplayObject* ganoVerde = nullptr;
    DisplayObject* ganoRojo = nullptr;
    TextLabel* txtTurno = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    // A mark around the piece chosen to move, shown while its destination is awaited.
    std::array<DisplayObject*, millPoints> fElegida{};

    void A0() { apreta(0); }
    void A1() { apreta(1); }
    void A2() { apreta(2); }
    void A3() { apreta(3); }
    void A4() { apreta(4); }
    void A5() { apreta(5); }
    void A6() { apreta(6); }
    void A7() { apreta(7); }
    void A8() { apreta(8); }
    void A9() { apreta(9); }
    void A10() { apreta(10); }
    void A11() { apreta(11); }
    void A12() { apreta(12); }
    void A13() { apreta(13); }
    void A14() { apreta(14); }
    void A15() { apreta(15); }
    void A16() { apreta(16); }
    void A17() { apreta(17); }
    void A18() { apreta(18); }
    void A19() { apreta(19); }
    void A20() { apreta(20); }
    void A21() { apreta(21); }
    void A22() { apreta(22); }
    void A23() { apreta(23); }
    void Informacion();

    // Public, so that a button can begin a new game: it empties the board and
    // returns to the placing phase, and leaves the information toggle alone.
    void start() override;

    QUINCE_STATE_AFTER(MillBoard, parte, contVerde, contRojo, max, eviejo, b, t);

protected:
    // The moving phase, for the player named by `turno` with `fichas` pieces.
    // Whether the piece on `n` may be chosen at all.
    virtual bool puedeSalir(int n, std::int32_t fichas) const = 0;
    // Whether the chosen piece on `desde` may go to `hasta`.
    virtual bool puedeLlegar(int desde, int hasta, std::int32_t fichas) const = 0;
    // The message for a destination that is not allowed.
    virtual std::string_view destinoIncorrecto() const = 0;

private:
    void refresh() override;
    void apreta(int n);
    void poner(int n);
    void mover(int n);

    std::int32_t parte = 0;
    std::int32_t contVerde = 0;
    std::int32_t contRojo = 0;
    std::int32_t max = 0;
    std::int32_t eviejo = 0;
    std::int32_t b = 0;
    std::int32_t t = 0;
};

} // namespace quince
