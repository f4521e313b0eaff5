#include "games/lines/tateti3.hpp"

#include "games/lines/marks.hpp"
#include "games/lines/turn_text.hpp"

#include <string>

namespace quince {

void Tateti3::FuncionAux(std::int32_t i) {
    if (i < 0 || i >= 25)
        return;
    placeMark(static_cast<std::size_t>(i), Turno, Circulo, Cruz, Ncirculo, NCruz);
}

void Tateti3::vaciarCeldas() {
    clearMarks(NCruz, Ncirculo, 25);
}

void Tateti3::refresh() {
    // The labels come first, so a round won now shows in the score next frame.
    Puntaje[0]->setText(std::to_string(NCruz[26]));
    Puntaje[1]->setText(std::to_string(Ncirculo[26]));
    for (const std::int32_t i : tateti3Filas.starts)
        Horizonatal(i);
    for (const std::int32_t i : tateti3Columnas.starts)
        Vertical(i);
    for (const std::int32_t i : tateti3Diagonales.starts)
        DigonalDerecha(i);
    for (const std::int32_t i : tateti3Contradiagonales.starts)
        DiagonalIzquierda(i);
    const bool won = Ganaste->shown() || Ganaste2->shown();
    textoTurno->setText(paso.line(Turno, lines::marksOnBoard(NCruz, Ncirculo, 25), won,
                                  lines::boardFull(NCruz, Ncirculo, 25), textoTurno->text()));
}

void Tateti3::Horizonatal(std::int32_t i) {
    probarLinea(lineFrom<4>(i, tateti3Filas.step));
}
void Tateti3::Vertical(std::int32_t i) {
    probarLinea(lineFrom<4>(i, tateti3Columnas.step));
}
void Tateti3::DigonalDerecha(std::int32_t i) {
    probarLinea(lineFrom<4>(i, tateti3Diagonales.step));
}
void Tateti3::DiagonalIzquierda(std::int32_t i) {
    probarLinea(lineFrom<4>(i, tateti3Contradiagonales.step));
}

void Tateti3::probarLinea(const Line<4>& line) {
    // A win empties the cells, so the lines tested after it, and the frames
    // after this one, find nothing: a round scores once however many lines the
    // last mark closed. The markers stay up with the banner.
    if (lineFilledWith(line, NCruz, 1)) {
        Ganaste2->setShown(true);
        ++NCruz[26];
        vaciarCeldas();
    }
    if (lineFilledWith(line, Ncirculo, 1)) {
        Ganaste->setShown(true);
        ++Ncirculo[26];
        vaciarCeldas();
    }
}

void Tateti3::Siguiente() {
    vaciarCeldas();
    start();
}

// Scores and the turn carry on.
void Tateti3::start() {
    hideBoard(Ganaste, Ganaste2, Circulo, Cruz);
}

} // namespace quince
