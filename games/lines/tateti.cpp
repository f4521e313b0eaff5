#include "games/lines/tateti.hpp"

#include "games/lines/marks.hpp"

#include <string>

namespace quince {

void Tateti::marcar(int k) {
    placeMark(static_cast<std::size_t>(k), Turno, Circulo, Cruz, Ncirculo, NCruz);
}

void Tateti::vaciarCeldas() {
    for (int k = 0; k <= 9; ++k) {
        NCruz[k] = 0;
        Ncirculo[k] = 0;
    }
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
}

void Tateti::Siguiente() {
    vaciarCeldas();
    start();
}

void Tateti::start() {
    Ganaste2->setShown(false);
    Ganaste->setShown(false);
    for (auto* marker : Circulo)
        marker->setShown(false);
    for (auto* marker : Cruz)
        marker->setShown(false);
}

} // namespace quince
