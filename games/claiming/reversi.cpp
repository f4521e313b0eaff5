#include "games/claiming/reversi.hpp"

#include "games/claiming/turn.hpp"
#include "shell/informacion.hpp"

#include <algorithm>
#include <string>

namespace quince {
namespace {

// What a cell holds. An uncovered cell keeps the number of the player whose
// turn came after it, so player 1's cells hold 2 and player 2's hold 1.
constexpr std::int32_t covered = 0;
constexpr std::int32_t byPlayerTwo = 1;
constexpr std::int32_t byPlayerOne = 2;
constexpr std::int32_t bomb = 3;
constexpr std::int32_t frozen = 5; // the round ended on a bomb

constexpr std::int32_t bombsPerRound = 4;

// The picture's own colours when shown; until then it must not show at all.
constexpr Colour bombHidden = Colour::bytes(0, 0, 0, 0);
constexpr Colour bombShown = Colour::bytes(255, 255, 255, 255);

} // namespace

void Reversi::AA(int Num) {
    if (cont < bombsPerRound) {
        cont += 1;
        empezar(Num);
        if (cont == bombsPerRound)
            turno = 1; // player 1 uncovers first
    } else {
        Apreto(Num);
    }
}

void Reversi::empezar(int num) {
    Estado[num] = bomb;
}

void Reversi::Apreto(int i) {
    if (Estado[i] == covered) {
        turno = claiming::otherPlayer(turno);
        Estado[i] = turno;
    }
    if (Estado[i] == bomb) {
        // The turn stays with whoever pressed, so the counter raised is theirs.
        bomba->setColour(bombShown);
        if (turno == 2)
            punt2 += 1;
        else if (turno == 1)
            punt1 += 1;
        Estado.fill(frozen);
    }
}

void Reversi::Activar(int i) {
    switch (Estado[i]) {
    case covered:
    case bomb:
        Roj[i]->setShown(false);
        Bla[i]->setShown(false);
        break;
    case byPlayerTwo:
        Bla[i]->setShown(false);
        Roj[i]->setShown(true);
        break;
    case byPlayerOne:
        Roj[i]->setShown(false);
        Bla[i]->setShown(true);
        break;
    default:
        // Frozen: the board stays as it was when the bomb went off, the bomb's
        // own cell still covered.
        break;
    }
}

void Reversi::refresh() {
    txtCont->setText(std::to_string(bombsPerRound - cont));
    if (cont == 2 || cont == 3)
        turno = 2; // player 2 hides the last two bombs
    if (cont >= bombsPerRound) {
        puntaje->setShown(true);
        confirmar->setShown(false);
    }
    for (int i = 0; i < 64; ++i)
        Activar(i);
    TxtPunt1->setText(std::to_string(punt1));
    Txtpunt2->setText(std::to_string(punt2));
    claiming::showTurn(*TxtTurno, turno, colours::white, colours::red);
    mostrarBum();
}

void Reversi::mostrarBum() {
    const bool congelado =
        std::all_of(Estado.begin(), Estado.end(), [](std::int32_t cell) { return cell == frozen; });
    // The board froze at the press just made: that press found the bomb. A
    // board found frozen some other way (a game put back) keeps its secret.
    if (congelado && !bumVisto)
        casillaBum = ultimoToque;
    if (!congelado)
        casillaBum = -1;
    bumVisto = congelado;
    Bum->setShown(congelado);
    for (std::size_t k = 0; k < Estalla.size(); ++k)
        Estalla[k]->setShown(congelado && static_cast<std::int32_t>(k) == casillaBum);
    if (!congelado)
        return;
    std::string texto = "\u00a1Bum! Pierde el jugador " + std::to_string(turno);
    if (casillaBum >= 0) {
        texto += "\nBomba en la fila " + std::to_string(casillaBum / 8 + 1) + ", columna " +
                 std::to_string(casillaBum % 8 + 1);
    }
    txtBum->setText(texto);
}

void Reversi::start() {
    bomba->setColour(bombHidden);
    puntaje->setShown(false);
    confirmar->setShown(true);
    cont = 0;
    showPlayPanel(todo, informacion);
}

void Reversi::Siguiente() {
    Estado.fill(covered);
    turno = 1;
    start();
}

void Reversi::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
