/*
 * Runs a game of lines and boxes. A pressed line goes to trazar, which records it, has actualizar
 * give the boxes it completed to the player in Turno, and then decides whether the turn passes.
 * refresh only turns the resulting state into labels and the closing message.
 */
#include "games/claiming/papa.hpp"

#include "games/claiming/turn.hpp"
#include "shell/informacion.hpp"

#include <numeric>
#include <string>

namespace quince {
namespace {

std::int32_t sum(const std::array<std::int32_t, 25>& boxes) {
    return std::accumulate(boxes.begin(), boxes.end(), std::int32_t{0});
}

bool drawn(const std::array<std::int32_t, 30>& lines, std::int32_t k) {
    return lines[static_cast<std::size_t>(k)] != 0;
}

} // namespace

void Papa::apretarHorizontal(int i) {
    trazar(eHor, Horizontal, i);
}

void Papa::apretarVertical(int i) {
    trazar(eVer, Vertical, i);
}

void Papa::trazar(std::array<std::int32_t, 30>& lines, std::array<DisplayObject*, 30>& markers,
                  int i) {
    if (lines[i] != 0)
        return; // a drawn line is spent: the player must choose another
    // Estado holds 0, 1 or 2, so the sum rises whenever a box is claimed: two boxes closed by
    // player 2 add 4.
    const std::int32_t before = sum(Estado);
    lines[i] = 1;
    markers[i]->setShown(true);
    // Must come before the turn can pass, since actualizar credits closed boxes to Turno.
    actualizar();
    // Closing a box earns another line; otherwise the other player draws.
    if (sum(Estado) == before)
        Turno = claiming::otherPlayer(Turno);
}

void Papa::actualizar() {
    for (std::size_t c = 0; c < 5; ++c) {
        a = static_cast<std::int32_t>(6 * c);
        for (std::size_t r = 0; r < 5; ++r) {
            const std::size_t d = 5 * r + c;
            const BoxSides& sides = boxSides[d];
            const bool closed = drawn(eHor, sides.horizontal[0]) &&
                                drawn(eHor, sides.horizontal[1]) &&
                                drawn(eVer, sides.vertical[0]) && drawn(eVer, sides.vertical[1]);
            // Every box is scanned after each line, so one that has an owner is skipped or it
            // would be counted again.
            if (!closed || Estado[d] != 0)
                continue;
            if (Turno == 1) {
                Azul[d]->setShown(true);
                Estado[d] = 1;
                ContAzul += 1;
            } else if (Turno == 2) {
                Rojo[d]->setShown(true);
                Estado[d] = 2;
                ContRojo += 1;
            }
        }
    }
}

void Papa::refresh() {
    claiming::showTurn(*txtTurno, Turno, colours::blue, colours::red);
    PuntajeAzul->setText(std::to_string(ContAzul));
    PuntajeRojo->setText(std::to_string(ContRojo));
    // The rules end the game with the last box and say no more: the winner
    // and the score are read from the boxes, 25 of them, so never a tie.
    const bool llenas = ContAzul + ContRojo == 25;
    Fin->setShown(llenas);
    if (llenas) {
        const bool azul = ContAzul > ContRojo;
        // The winner's count comes first: 11 blue and 14 red reads "14 a 11".
        txtFin->setText(std::string(azul ? "\u00a1Gana el azul, " : "\u00a1Gana el rojo, ") +
                        std::to_string(azul ? ContAzul : ContRojo) + " a " +
                        std::to_string(azul ? ContRojo : ContAzul) + "!");
    }
}

void Papa::start() {
    // Only the markers are hidden here; Estado, the lines and the counts are left alone.
    for (std::size_t d = 0; d < 25; ++d) {
        Azul[d]->setShown(false);
        Rojo[d]->setShown(false);
    }
    for (std::size_t k = 0; k < 30; ++k) {
        Vertical[k]->setShown(false);
        Horizontal[k]->setShown(false);
    }
    showPlayPanel(todo, informacion);
}

void Papa::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
