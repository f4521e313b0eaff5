#include "games/numbers/preso.hpp"

#include "shell/informacion.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <string>

namespace quince {

void Preso::start() {
    // Runs again for every overshoot; only the first run throws, so the throw
    // that was overshot stays on the dice.
    Gano->setShown(false);
    Dado1->setShown(true);
    Dado2->setShown(true);
    for (std::size_t k = 0; k < Ver.size(); ++k) {
        Rejas[k]->setShown(false);
        Ver[k] = 0;
    }
    if (Primera == 0) {
        Primera = 1;
        Tirar();
    }
    showPlayPanel(todo, informacion);
}

void Preso::Tirar() {
    if (estado == suma) {
        const bool libre =
            std::all_of(Ver.begin(), Ver.end(), [](std::int32_t v) { return v == 1; });
        if (libre) {
            Gano->setShown(true);
            Dado1->setShown(false);
            Dado2->setShown(false);
        }
        // The throw after the win is drawn too, but nobody plays it.
        const std::int32_t hechas = estado == 0 ? 1 : libre ? tiradas() : tiradas() + 1;
        txtTiradas->setText(libre ? "En " + std::to_string(hechas) + " tiradas"
                                  : "Tirada " + std::to_string(hechas));
        suma = 0;
        RandomSource source(static_cast<std::uint64_t>(clock_.ticks()));
        Numero1 = source.randomBetween(1, 7);
        txtNumero1->setText(std::to_string(Numero1));
        Numero2 = source.randomBetween(1, 7);
        txtNumero2->setText(std::to_string(Numero2));
        estado = Numero1 + Numero2;
    }
    for (std::size_t k = 0; k < Ver.size(); ++k) {
        if (Ver[k] == 1)
            Rejas[k]->setShown(true);
    }
}

std::int32_t Preso::tiradas() const {
    std::int32_t n = 0;
    for (const char c : txtTiradas->text()) {
        if (c >= '0' && c <= '9')
            n = n * 10 + (c - '0');
    }
    return n;
}

std::int32_t Preso::sumaCerradas() const {
    std::int32_t total = 0;
    for (std::size_t k = 0; k < Ver.size(); ++k) {
        if (Ver[k] == 0)
            total += static_cast<std::int32_t>(k) + 1;
    }
    return total;
}

void Preso::abrir(std::int32_t k) {
    std::int32_t& open = Ver[static_cast<std::size_t>(k)];
    const std::int32_t bar = k + 1;
    if (open == 1)
        return;
    if (suma < estado) {
        open = 1;
        suma += bar;
        // A throw that the closed bars can no longer reach would leave every
        // press doing nothing; it ends the way an overshoot does instead.
        if (suma < estado && sumaCerradas() < estado - suma) {
            suma = 0;
            start();
        }
    }
    if (suma > estado) {
        suma = 0;
        start();
    }
    if (suma == estado)
        Tirar();
}

void Preso::refresh() {
    // A bar chosen toward this throw is open by the rules but not yet shown
    // open: that waits for the sum to match.
    for (std::size_t k = 0; k < Ver.size(); ++k)
        Elegidas[k]->setShown(Ver[k] == 1 && !Rejas[k]->shown());

    // A press on a closed bar that left every bar closed on the same throw
    // either went over it or left it out of reach.
    if (rejaTocada >= 0) {
        const auto k = static_cast<std::size_t>(rejaTocada);
        const bool todasCerradas =
            std::all_of(Ver.begin(), Ver.end(), [](std::int32_t v) { return v == 0; });
        const bool aplicada = verAntes[k] == 0 && sumaAntes < estado && estado == tiradaAntes;
        if (todasCerradas && aplicada) {
            const bool pasada = sumaAntes + rejaTocada + 1 > estado;
            txtCierre->setText(pasada ? "Te pasaste: se cierran todas"
                                      : "Ya no alcanzan: se cierran todas");
            cierreHasta = clock_.peek() + 2000;
        } else {
            cierreHasta = 0;
        }
        rejaTocada = -1;
    }
    Cierre->setShown(clock_.peek() < cierreHasta);
    verAntes = Ver;
    sumaAntes = suma;
    tiradaAntes = estado;
}

void Preso::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
