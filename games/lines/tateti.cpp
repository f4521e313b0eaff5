#include "games/lines/tateti.hpp"

#include "games/lines/marks.hpp"
#include "games/lines/turn_text.hpp"

#include <string>

namespace quince {

void Tateti::marcar(int k) {
    placeMark(static_cast<std::size_t>(k), Turno, Circulo, Cruz, Ncirculo, NCruz);
}

// Element 9 holds nothing, and goes with the cells.
void Tateti::vaciarCeldas() {
    clearMarks(NCruz, Ncirculo, 10);
}

void Tateti::refresh() {
    // The labels come first, so a round won now shows in the score next frame.
    Puntaje[0]->setText(std::to_string(NCruz[10]));
    Puntaje[1]->setText(std::to_string(Ncirculo[10]));
    if (anyLineFilledWith(tatetiLines, NCruz, 1)) {
        Ganaste->setShown(true);
        ++NCruz[10];
        vaciarCeldas();
    }
    if (anyLineFilledWith(tatetiLines, Ncirculo, 1)) {
        Ganaste2->setShown(true);
        ++Ncirculo[10];
        vaciarCeldas();
    }
    const bool won = Ganaste->shown() || Ganaste2->shown();
    textoTurno->setText(paso.line(Turno, lines::marksOnBoard(NCruz, Ncirculo, 9), won,
                                  lines::boardFull(NCruz, Ncirculo, 9), textoTurno->text()));
}

void Tateti::Siguiente() {
    vaciarCeldas();
    start();
}

void Tateti::start() {
    hideBoard(Ganaste, Ganaste2, Circulo, Cruz);
}

} // namespace quince
