#include "games/mill/mill_game.hpp"

#include "shell/informacion.hpp"

#include <string>

namespace quince {
namespace {

// What the player to move is told, by `turno` (index 0 unused).
struct PalabrasDelJugador {
    std::string_view fichaIncorrecta;
    std::string_view trasMover;
};
constexpr std::array<PalabrasDelJugador, 3> palabras{{
    {},
    {"Seleccione Una ficha Roja", "Turno de Mover: VERDE"},
    {"Seleccione Una ficha VERDE", "Turno de Mover: ROJA"},
}};

constexpr std::int32_t piezasPorJugador = 8;

} // namespace

void MillGame::start() {
    b = 0;
    goEliminar->setShown(false);
    txtTurno->setText("Turno de Poner: ROJO");
    txtEliminar->setText("");
    ganoVerde->setShown(false);
    ganoRojo->setShown(false);
    max = 1;
    parte = 1;
    contVerde = 0;
    contRojo = 0;
    vaciarTablero();
    for (auto* marca : fElegida)
        marca->setShown(false);
    showPlayPanel(todo, informacion);
}

void MillGame::Informacion() {
    toggleInformation(todo, informacion, t);
}

void MillGame::refresh() {
    chequeoAvil();
    dibujarTablero();
    const bool eligiendoDestino = parte == 2 && max == 2;
    for (std::size_t k = 0; k < millPoints; ++k)
        fElegida[k]->setShown(eligiendoDestino && at(eviejo) == k);
    mostrarBloqueo();
    if (parte != 2)
        return;
    // Green is looked at first; the flag keeps the first banner the only one,
    // and lets the turn messages written after it stay.
    if (ifichasVerdes == 2 && b == 0) {
        b = 1;
        ganoRojo->setShown(true);
        txtEliminar->setText("");
        txtTurno->setText("");
    }
    if (ifichasRojas == 2 && b == 0) {
        b = 1;
        ganoVerde->setShown(true);
        txtEliminar->setText("");
        txtTurno->setText("");
    }
}

void MillGame::mostrarBloqueo() {
    const bool moviendo = parte == 2 && e == 0 && max == 1 && b == 0 &&
                          (turno == 1 || turno == 2) && ifichasRojas > 2 && ifichasVerdes > 2;
    bool atascado = moviendo;
    for (std::size_t k = 0; atascado && k < millPoints; ++k) {
        if (estado[k] == turno && puedeSalir(static_cast<int>(k), fichasDe(turno)))
            atascado = false;
    }
    bloqueado->setShown(atascado);
    if (atascado) {
        txtBloqueado->setText(std::string(turno == 1 ? "ROJO" : "VERDE") +
                              " no puede mover ninguna ficha.\nToca \u00abReiniciar\u00bb para "
                              "otra partida");
    }
}

void MillGame::apreta(int n) {
    if (e == 1)
        eliminarFicha(n);
    else if (parte == 1)
        poner(n);
    else if (parte == 2)
        mover(n);
}

void MillGame::poner(int n) {
    if (estado[at(n)] == 0) {
        if (turno == 1) {
            txtTurno->setText("Turno de Poner: VERDE");
            estado[at(n)] = 1;
            ++contRojo;
            turno = 2;
            ++ifichasRojas;
        } else if (turno == 2) {
            txtTurno->setText("Turno de Poner: ROJO ");
            estado[at(n)] = 2;
            turno = 1;
            ++contVerde;
            ++ifichasVerdes;
        }
    }
    // Green's eighth piece ends the placing phase even when it closes a mill:
    // the removal it grants is then made at the start of the moving phase.
    if (contVerde == piezasPorJugador && contRojo == piezasPorJugador) {
        txtTurno->setText("Turno de Mover: ROJO");
        parte = 2;
    }
    chequeo(1);
    chequeo(2);
}

void MillGame::mover(int n) {
    const std::int32_t jugador = turno;
    if (jugador != 1 && jugador != 2)
        return;
    const std::int32_t fichas = fichasDe(jugador);
    if (max == 1) {
        if (estado[at(n)] != jugador) {
            txtTurno->setText(palabras[at(jugador)].fichaIncorrecta);
        } else if (puedeSalir(n, fichas)) {
            max = 2;
            txtTurno->setText("Seleccione Donde Mover");
            eviejo = n;
        } else {
            txtTurno->setText("La Ficha No se puede Mover");
        }
    } else if (max == 2) {
        // The chosen piece cannot be put back: every press until it has moved
        // is a destination.
        if (!puedeLlegar(eviejo, n, fichas)) {
            txtTurno->setText(destinoIncorrecto());
            return;
        }
        max = 1;
        estado[at(n)] = jugador;
        estado[at(eviejo)] = 0;
        txtTurno->setText(palabras[at(jugador)].trasMover);
        chequeo(jugador);
        turno = jugador == 1 ? 2 : 1;
    }
}

} // namespace quince
