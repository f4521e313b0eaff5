#include "games/numbers/maymen.hpp"

#include "shell/informacion.hpp"
#include "shell/random.hpp"

#include <string>

namespace quince {

void MayMen::generarRandom() {
    // A fresh source per try: the same tick gives the same digit again, so a
    // repeat of the shown digit waits for the clock to move on.
    do {
        RandomSource source(static_cast<std::uint64_t>(clock.ticks()));
        num = source.randomBetween(0, 10);
    } while (num == num1);
}

void MayMen::adivinar(std::int32_t direction) {
    if (a != 0)
        return;
    generarRandom();
    // The new digit always differs from the old one: there is no tie.
    if ((num - num1) * direction < 0) {
        bomba->setShown(true);
        a = 1;
        txtNum->setColour(colours::red);
    } else {
        ++cont;
    }
    num1 = num;
}

void MayMen::Informacion() {
    toggleInformation(todo, informacion, b);
}

void MayMen::refresh() {
    txtNum->setText(std::to_string(num1));
    txtCont->setText(std::to_string(cont));
}

void MayMen::start() {
    cont = 0;
    a = 0;
    generarRandom();
    num1 = num;
    bomba->setShown(false);
    txtNum->setColour(colours::black);
    showPlayPanel(todo, informacion);
}

} // namespace quince
