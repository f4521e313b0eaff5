#pragma once

#include "games/game_class.hpp"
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
    // Shown while the player to move has no piece that can leave its point,
    // which the rules leave to a new game: who it is, and the way out.
    DisplayObject* bloqueado = nullptr;
    TextLabel* txtBloqueado = nullptr;

    // The points, numbered as the board numbers them.
    QUINCE_OPERATIONS(MillGame, pointOperations, 24, A, 0, apreta);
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
    void mostrarBloqueo();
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
