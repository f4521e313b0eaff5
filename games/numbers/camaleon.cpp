#include "games/numbers/camaleon.hpp"

#include "shell/informacion.hpp"
#include "shell/random.hpp"
#include "shell/utf8.hpp"

#include <string>
#include <string_view>

namespace quince {
namespace {

using Digits = std::array<std::int32_t, 4>;

// The first four characters of what was typed, as digits. A character is a code
// point, not a byte, so "ñ123" is four characters; anything but 0-9 counts as 0.
Digits leerIntento(std::string_view text) {
    Digits guess{};
    for (auto& digit : guess) {
        const std::string_view one = utf8::prefix(text, 1);
        digit = one.size() == 1 && one[0] >= '0' && one[0] <= '9' ? one[0] - '0' : 0;
        text.remove_prefix(one.size());
    }
    return guess;
}

struct Puntaje {
    std::int32_t bien = 0; // right digit, right place
    std::int32_t maso = 0; // a code digit the guess holds, but elsewhere
};

// Counted from the code's side: each code digit is found once at most, so a
// guess that repeats a digit cannot count it twice, and a digit already in its
// place is not counted again as misplaced. The code's digits all differ.
constexpr Puntaje puntuar(const Digits& guess, const Digits& code) {
    Puntaje score;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (guess[i] == code[i]) {
            ++score.bien;
            continue;
        }
        for (const std::int32_t g : guess) {
            if (g == code[i]) {
                ++score.maso;
                break;
            }
        }
    }
    return score;
}

constexpr bool todasDistintas(const Digits& d) {
    for (std::size_t i = 0; i < d.size(); ++i) {
        for (std::size_t j = i + 1; j < d.size(); ++j) {
            if (d[i] == d[j])
                return false;
        }
    }
    return true;
}

} // namespace

void Camaleon::NumRandom() {
    // A fresh source per try: within one tick every try draws the same four
    // digits, so the loop runs on until the clock gives a seed that works.
    do {
        RandomSource source(static_cast<std::uint64_t>(clock.ticks()));
        for (auto& digit : iNumero)
            digit = source.randomBetween(0, 10);
    } while (!todasDistintas(iNumero));
}

void Camaleon::Generar() {
    const std::string typed = Ingreso->text();
    if (utf8::length(typed) < 4 || Cont == 8)
        return;
    const Digits guess = leerIntento(typed);
    const auto r = static_cast<std::size_t>(Cont);
    const Puntaje score = puntuar(guess, iNumero);
    iBien[r] = score.bien;
    iMaso[r] = score.maso;
    txtMaso[r]->setText(std::to_string(iMaso[r]));
    txtBien[r]->setText(std::to_string(iBien[r]));
    txtMal[r]->setText(std::to_string(4 - iBien[r] - iMaso[r]));
    if (guess == iNumero && a == 0) {
        a = 1;
        txtNumero[r]->setColour(colours::green);
    }
    txtNumero[r]->setText(typed);
    ++Cont;
    Ingreso->setText("");
}

void Camaleon::Informacion() {
    toggleInformation(todo, informacion, b);
}

void Camaleon::refresh() {
    // The try that found the code is the first row with four in place; the
    // rules only turn it green.
    std::size_t acierto = 0;
    while (acierto < static_cast<std::size_t>(Cont) && iBien[acierto] != 4)
        ++acierto;
    const bool encontrado = a == 1 && acierto < static_cast<std::size_t>(Cont);
    Fin->setShown(encontrado || Cont == 8);
    if (encontrado)
        txtFin->setText("\u00a1Lo encontraste en el\nintento " + std::to_string(acierto + 1) + "!");
    else if (Cont == 8)
        txtFin->setText("Sin intentos:\nel c\u00f3digo est\u00e1 arriba");
    if (Cont != 8)
        return;
    std::string code;
    for (const std::int32_t digit : iNumero)
        code += std::to_string(digit);
    Ingreso->setText(code);
}

void Camaleon::start() {
    // A new game clears everything the last one left, not only the labels: the
    // counts, the match and its colour would otherwise carry over row by row,
    // and the field the code was shown in would add it to the next guess.
    Cont = 0;
    a = 0;
    iBien.fill(0);
    iMaso.fill(0);
    for (std::size_t r = 0; r < txtNumero.size(); ++r) {
        txtNumero[r]->setText("");
        txtNumero[r]->setColour(colorIntento);
        txtBien[r]->setText("");
        txtMal[r]->setText("");
        txtMaso[r]->setText("");
    }
    if (Ingreso)
        Ingreso->setText("");
    NumRandom();
    showPlayPanel(todo, informacion);
}

} // namespace quince
