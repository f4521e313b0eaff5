#include "games/numbers/vein.hpp"

#include "shell/informacion.hpp"

#include <string>

namespace quince {

void Vein::start() {
    a = 0;
    showPlayPanel(todo, informacion);
}

void Vein::refresh() {
    txtTurno->setText(std::to_string(turno));
    // The count ends with the 21, and the rules name no winner: the banner
    // only says it is over.
    Fin->setShown(numero >= numeros);
}

void Vein::apretar() {
    // Once the count is complete the button is dead: it does not even count as
    // a press for the pass rule, so the game stays as it ended.
    if (numero >= numeros)
        return;
    o = 0;
    if (turno == 1)
        a = 1;
    std::int32_t& n = turno == 1 ? cont1 : cont2;
    const std::int32_t k = turno == 1 ? cont2 : cont1;
    const TurnRule& rule = veinTurnRules[static_cast<std::size_t>(k)];
    if (n > rule.takesUpTo)
        return;
    Num[static_cast<std::size_t>(numero)]->setColour(turno == 1 ? colours::red : colours::blue);
    ++numero;
    ++n;
    if (rule.refusedAt != 0)
        avil = n != rule.refusedAt;
}

void Vein::pasar() {
    if (o != 0 || a != 1)
        return;
    o = 1;
    if (!avil)
        return;
    if (turno == 2) {
        turno = 1;
        cont1 = 0;
    } else if (turno == 1) {
        turno = 2;
        cont2 = 0;
    }
}

void Vein::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
