#pragma once

#include "games/game_class.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// Hidden bombs on 64 cells. Each round player 1 hides two bombs and player 2
// two more, then they uncover cells in turn until one of them finds a bomb.
// The cells are only numbers: no rule looks at neighbours.
class Reversi : public Game {
public:
    std::array<DisplayObject*, 64> Roj{}; // cell uncovered by player 2
    std::array<DisplayObject*, 64> Bla{}; // cell uncovered by player 1
    DisplayObject* puntaje = nullptr;     // shown while uncovering
    DisplayObject* confirmar = nullptr;   // shown while hiding bombs
    ImageElement* bomba = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    TextLabel* TxtPunt1 = nullptr;
    TextLabel* Txtpunt2 = nullptr;
    TextLabel* TxtTurno = nullptr;
    TextLabel* txtCont = nullptr; // bombs still to hide
    // Once a bomb goes off: who lost the round, and the cell it was under.
    DisplayObject* Bum = nullptr;
    TextLabel* txtBum = nullptr;
    std::array<DisplayObject*, 64> Estalla{};

    // The cells, numbered row by row.
    QUINCE_OPERATIONS(Reversi, cellOperations, 64, A, 0, AA);
    void Siguiente();
    void Informacion();
    // The scene tells which cell was pressed last, after the press: the
    // frozen board no longer says where the bomb was. Drawing only.
    void notarToque(std::int32_t k) { ultimoToque = k; }

    QUINCE_STATE(turno, punt1, punt2, cont, b, Estado);

private:
    void start() override;
    void refresh() override;
    void AA(int Num);
    void empezar(int num);
    void Apreto(int i);
    void Activar(int i);

    std::int32_t turno = 1;
    std::int32_t punt1 = 0; // bombs player 1 stepped on
    std::int32_t punt2 = 0; // bombs player 2 stepped on
    std::int32_t cont = 0;  // bombs hidden this round
    std::int32_t b = 0;
    std::array<std::int32_t, 64> Estado{};

    // Not game state: what the banner of a bomb remembers between frames.
    void mostrarBum();
    std::int32_t ultimoToque = -1;
    std::int32_t casillaBum = -1;
    bool bumVisto = false;
};

} // namespace quince
