#include "games/solitaire/luces.hpp"

#include "shell/informacion.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <string>

namespace quince {

void Luces::start() {
    showPlayPanel(todo, informacion);
    // One source for the whole board: a source per light would give every light
    // the same first draw.
    RandomSource source(static_cast<std::uint64_t>(clock_.ticks()));
    for (auto& light : Estado)
        light = source.randomBetween(0, 2);
}

void Luces::refresh() {
    txtPuntaje->setText(std::to_string(puntaje));
    for (std::size_t i = 0; i < Estado.size(); ++i) {
        Amarillo[i]->setShown(Estado[i] == 1);
        Blanco[i]->setShown(Estado[i] == 0);
    }
    // The puzzle never ends by the rules; all lights off is what it asks for.
    const bool apagadas =
        std::all_of(Estado.begin(), Estado.end(), [](std::int32_t light) { return light == 0; });
    Fin->setShown(apagadas);
    if (apagadas) {
        txtFin->setText("\u00a1Todas apagadas! En " + std::to_string(puntaje) +
                        (puntaje == 1 ? " toque" : " toques"));
    }
}

void Luces::presionar(std::int32_t i) {
    ++puntaje;
    const Vecindad& vecindad = vecindades[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < vecindad.cuantas; ++k)
        CambiarEstado(vecindad.luces[k]);
}

void Luces::CambiarEstado(std::int32_t i) {
    auto& light = Estado[static_cast<std::size_t>(i)];
    if (light == 0)
        light = 1;
    else if (light == 1)
        light = 0;
}

void Luces::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
