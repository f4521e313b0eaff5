#include "games/mill/mill_board.hpp"

#include <string>

namespace quince {

void MillBoard::vaciarTablero() {
    e = 0;
    goEliminar->setShown(false);
    txtEliminar->setText("");
    ifichasRojas = 0;
    ifichasVerdes = 0;
    turno = 1;
    for (std::size_t k = 0; k < millPoints; ++k) {
        estado[k] = 0;
        fRojo[k]->setShown(false);
        fVerde[k]->setShown(false);
    }
    avil.fill(1);
}

void MillBoard::chequeo(int n) {
    // Every line is visited: one piece closing two lines writes the prompt twice,
    // yet a single removal is pending.
    for (std::size_t k = 0; k < millLines.size(); ++k) {
        bool full = true;
        for (const std::int32_t p : millLines[k])
            full = full && estado[at(p)] == n;
        if (full && avil[k] == 1) {
            Elimin(n);
            avil[k] = 0;
        }
    }
}

void MillBoard::chequeoAvil() {
    // Only an opened line becomes available again, so a mill that stays
    // standing never counts twice.
    for (std::size_t k = 0; k < millLines.size(); ++k) {
        for (const std::int32_t p : millLines[k]) {
            if (estado[at(p)] == 0)
                avil[k] = 1;
        }
    }
}

void MillBoard::Elimin(int n) {
    e = 1;
    goEliminar->setShown(true);
    txtEliminar->setText(std::string("El jugador ") + (n == 1 ? "ROJO" : "VERDE") +
                         " puede eliminar");
}

void MillBoard::eliminarFicha(int n) {
    // The turn has already passed to the player who loses the piece; any of
    // their pieces may go, also one standing in a mill.
    if (estado[at(n)] == 0 || estado[at(n)] != turno)
        return;
    e = 0;
    estado[at(n)] = 0;
    txtEliminar->setText("");
    --fichasDe(turno);
    goEliminar->setShown(false);
}

void MillBoard::dibujarTablero() {
    for (std::size_t k = 0; k < millPoints; ++k) {
        fRojo[k]->setShown(estado[k] == 1);
        fVerde[k]->setShown(estado[k] == 2);
    }
}

} // namespace quince
