#include "games/lines/en_linea.hpp"

#include "shell/informacion.hpp"

#include <string>

namespace quince {

void EnLinea::boton(std::int32_t i) {
    if (cantidad[7] == 1)
        return;
    // A full column takes nothing, and the player keeps the turn: one more
    // piece would land in the bottom cell of the next column.
    if (i < 0 || i >= enLineaColumnas || cantidad[i] >= enLineaAltura)
        return;
    estado[enLineaAltura * i + cantidad[i]] = turno;
    if (turno == 1)
        turno = 2;
    else if (turno == 2)
        turno = 1;
    ++cantidad[i];
}

void EnLinea::Informacion() {
    toggleInformation(todo, informacion, b);
}

void EnLinea::refresh() {
    // The labels come first, so a round won now shows in the score next frame.
    puntaje2->setText(std::to_string(p2));
    puntaje1->setText(std::to_string(p1));
    for (std::size_t k = 0; k < estado.size(); ++k) {
        if (estado[k] == 1)
            Verde[k]->setShown(true);
        if (estado[k] == 2)
            Rojo[k]->setShown(true);
    }
    for (const std::int32_t i : enLineaVerticales.starts)
        Vertical(i);
    for (const std::int32_t i : enLineaHorizontales.starts)
        Horizonatal(i);
    for (const std::int32_t i : enLineaSubidas.starts)
        DiagonalIzquierda(i);
    for (const std::int32_t i : enLineaBajadas.starts)
        DiagonalDerecha(i);
    // The banner says the round is over; a full grid with no line has none.
    bool full = true;
    for (std::int32_t c = 0; c < enLineaColumnas; ++c)
        full = full && cantidad[static_cast<std::size_t>(c)] >= enLineaAltura;
    textoTurno->setText(cantidad[7] == 1 ? ""
                        : full           ? "Empate. Toca \u00abNueva ronda\u00bb"
                        : turno == 1     ? "Turno del verde \u25ce"
                                         : "Turno del rojo \u2715");
}

void EnLinea::Vertical(std::int32_t i) {
    probarLinea(lineFrom<4>(i, enLineaVerticales.step));
}
void EnLinea::Horizonatal(std::int32_t i) {
    probarLinea(lineFrom<4>(i, enLineaHorizontales.step));
}
void EnLinea::DiagonalIzquierda(std::int32_t i) {
    probarLinea(lineFrom<4>(i, enLineaSubidas.step));
}
void EnLinea::DiagonalDerecha(std::int32_t i) {
    probarLinea(lineFrom<4>(i, enLineaBajadas.step));
}

void EnLinea::probarLinea(const Line<4>& line) {
    // A win empties the board, so the lines tested after it, and the frames
    // after this one, find nothing: a round scores once. The pieces stay on
    // screen, and the lock keeps them as they are until the next round.
    if (lineFilledWith(line, estado, 1)) {
        cantidad[7] = 1;
        Ganaste2->setShown(true);
        ++p1;
        reinciarEstado();
    }
    if (lineFilledWith(line, estado, 2)) {
        cantidad[7] = 1;
        Ganaste->setShown(true);
        ++p2;
        reinciarEstado();
    }
}

void EnLinea::reinciarEstado() {
    estado.fill(0);
}

void EnLinea::start() {
    Ganaste->setShown(false);
    Ganaste2->setShown(false);
    for (std::size_t k = 0; k < estado.size(); ++k) {
        Verde[k]->setShown(false);
        Rojo[k]->setShown(false);
        estado[k] = 0;
    }
    cantidad.fill(0);
    showPlayPanel(todo, informacion);
}

} // namespace quince
