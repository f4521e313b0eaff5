#include "games/numbers/masmenos.hpp"

#include "shell/informacion.hpp"
#include "shell/random.hpp"

#include <string>

namespace quince {

// One source per digit: two draws within the same tick give the same digit.
std::int32_t masmenos::sortear() {
    RandomSource source(static_cast<std::uint64_t>(clock.ticks()));
    return source.randomBetween(0, 10);
}

void masmenos::generarRandom1() {
    e1 = sortear();
}

void masmenos::generarRandom2() {
    e2 = sortear();
}

bool masmenos::aplicar(std::int32_t e, std::int32_t& t, DisplayObject* ve, DisplayObject* re,
                       std::int32_t signoInicial) {
    if (a != 0)
        return false;
    const std::int32_t signo = t % 2 == 0 ? signoInicial : -signoInicial;
    total += signo * e;
    // The markers show what the next press of this button will do.
    ve->setShown(signo < 0);
    re->setShown(signo > 0);
    ++t;
    ++cont;
    return true;
}

void masmenos::apreta1() {
    if (aplicar(e1, t1, ve1, re1, -1))
        generarRandom1();
}

void masmenos::apreta2() {
    if (aplicar(e2, t2, ve2, re2, +1))
        generarRandom2();
}

void masmenos::Informacion() {
    toggleInformation(todo, informacion, b);
}

void masmenos::refresh() {
    // The end is found here and not in the presses, which only look at `a`.
    if (total > 10 || total < -10) {
        bom->setShown(true);
        a = 1;
    }
    txtE1->setText(std::to_string(e1));
    txtE2->setText(std::to_string(e2));
    txtTotal->setText(std::to_string(total));
    txtcont->setText(std::to_string(cont));
}

void masmenos::start() {
    showPlayPanel(todo, informacion);
    re1->setShown(true);
    re2->setShown(false);
    ve1->setShown(false);
    ve2->setShown(true);
    bom->setShown(false);
    cont = 0;
    t1 = 0;
    t2 = 0;
    total = 0;
    a = 0;
    generarRandom1();
    generarRandom2();
}

} // namespace quince
