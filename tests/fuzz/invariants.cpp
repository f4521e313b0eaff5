// What must hold in each game after any sequence of presses, frames, waits and
// typing. Each check reads the game's own fields through its state(), named at
// the top of the check as the game names them, and the elements through the
// scene's field table.

#include "games/claiming/papa.hpp"
#include "games/claiming/reversi.hpp"
#include "games/lines/en_linea.hpp"
#include "games/lines/tateti.hpp"
#include "games/lines/tateti3.hpp"
#include "games/mill/mill_game.hpp"
#include "games/numbers/camaleon.hpp"
#include "games/numbers/masmenos.hpp"
#include "games/numbers/maymen.hpp"
#include "games/numbers/preso.hpp"
#include "games/numbers/vein.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"
#include "tests/fuzz/press_fuzzer.hpp"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace quince {
namespace {

// Collects what is broken, as one line.
class Report {
public:
    // The parts are written only when the rule is broken, but they are evaluated on every call, so
    // an argument must be valid to compute even while the rule holds.
    template <class... Parts> void unless(bool ok, const Parts&... parts) {
        if (ok)
            return;
        // Several rules can break in one step; the separator goes in only once something is
        // written, so two of them read "first; second".
        if (out_.tellp() > 0)
            out_ << "; ";
        (out_ << ... << parts);
    }
    // An empty string means that every rule held; play() takes anything else as a finding and uses
    // the text as its reason.
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// The cast is not checked at run time: G must be the game that the scene really holds, which rests
// on the pairing of names and types in checks(). The scene must also have a game, as the result is
// dereferenced at once; play() tests that before it calls a check.
template <class G> const G& gameOf(const Scene& scene) {
    return *static_cast<const G*>(scene.game());
}

// The element behind a public field ("Rejas[3]"), as the script tool finds it.
// A scene without it is broken, which no check can report as a rule.
template <class T = DisplayObject> const T& field(const Scene& scene, const std::string& name) {
    // Names are compared whole, index included, and the first field of that name decides.
    for (const Field& f : scene.fields()) {
        if (f.name != name)
            continue;
        // A null element and an element of another kind both give null here, and end in the throw
        // below like a missing name.
        if (const auto* element = dynamic_cast<const T*>(f.element))
            return *element;
        break;
    }
    // Nothing in a check or in play() catches this, so it ends the child process that fails()
    // started and is reported as a crash, not as a broken rule.
    throw std::logic_error("scene " + scene.name() + " has no field " + name + " of that kind");
}

// Builds the name of an array's element from its index, counted from 0: "Rejas" and 3 give
// "Rejas[3]".
template <class T = DisplayObject>
const T& field(const Scene& scene, std::string_view name, std::size_t index) {
    return field<T>(scene, std::string(name) + '[' + std::to_string(index) + ']');
}

// Counts over the whole array, whereas allIn() looks only at the range it is given.
template <std::size_t N> int countOf(const std::array<std::int32_t, N>& a, std::int32_t value) {
    return static_cast<int>(std::count(a.begin(), a.end(), value));
}

// The range is half open: `to` itself is not looked at, and an empty range passes. `to` may not
// exceed N, since the elements are read without a bounds check.
template <std::size_t N>
bool allIn(const std::array<std::int32_t, N>& a, std::size_t from, std::size_t to,
           std::initializer_list<std::int32_t> allowed) {
    for (std::size_t i = from; i < to; ++i) {
        if (std::find(allowed.begin(), allowed.end(), a[i]) == allowed.end())
            return false;
    }
    return true;
}

// Both mill games: the counts are the pieces on the board.
std::string millRules(const Scene& scene) {
    // The binding has to name every member of the state, in order, even those no rule uses. A
    // member added or removed stops the build, but two of the same type that change places would
    // silently swap their rules.
    const auto& [estado, avil, turno, e, ifichasRojas, ifichasVerdes, parte, contVerde, contRojo,
                 max, eviejo, b, t] = gameOf<MillGame>(scene).state();
    Report r;
    r.unless(allIn(estado, 0, 24, {0, 1, 2}), "a point outside 0, 1, 2");
    // The counter is compared with a fresh count of the board, so a piece placed, moved or taken
    // without its counter shows after that very step: three 1s on the board need ifichasRojas to
    // be 3.
    r.unless(ifichasRojas == countOf(estado, 1), "ifichasRojas ", ifichasRojas, " for ",
             countOf(estado, 1), " red pieces");
    r.unless(ifichasVerdes == countOf(estado, 2), "ifichasVerdes ", ifichasVerdes, " for ",
             countOf(estado, 2), " green pieces");
    r.unless(ifichasRojas <= 8 && ifichasVerdes <= 8, "more than eight pieces of a colour");
    r.unless(contRojo <= 8 && contVerde <= 8, "more than eight placements of a colour");
    r.unless(turno == 1 || turno == 2, "turno is ", turno);
    r.unless(e == 0 || e == 1, "e is ", e);
    r.unless(allIn(avil, 0, 16, {0, 1}), "a line availability outside 0, 1");
    r.unless(b == 0 || b == 1, "b is ", b);
    return r.str();
}

// Both boards of circles and crosses: a cell holds one mark at most.
template <class G> std::string marksRules(const Scene& scene, std::size_t cells) {
    const auto& [NCruz, Ncirculo, Turno] = gameOf<G>(scene).state();
    Report r;
    r.unless(Turno == 1 || Turno == 2, "Turno is ", Turno);
    // The range takes in one slot past index cells - 1, and the score lies in the slot after that.
    // With 9 cells, 0 to 9 must hold 0 or 1 and 10 is the score, so each array needs at least
    // cells + 2 elements.
    r.unless(allIn(NCruz, 0, cells + 1, {0, 1}) && allIn(Ncirculo, 0, cells + 1, {0, 1}),
             "a cell holds something other than 0 or 1");
    for (std::size_t k = 0; k < cells; ++k)
        r.unless(!(NCruz[k] == 1 && Ncirculo[k] == 1), "cell ", k, " holds both marks");
    r.unless(NCruz[cells + 1] >= 0 && Ncirculo[cells + 1] >= 0, "a negative score");
    return r.str();
}

// Both peg boards: holes hold 0 or 1, a pair marks at most two holes, and the
// count is the pegs on the board, of which a jump always leaves one. Each game
// adds its information flag to the board's fields.
template <class G> std::string pegRules(const Scene& scene) {
    // Bound by position, so the last member can have a different name in each game and still be
    // read here as the flag.
    const auto& [estado, apretado, max, cant, flag] = gameOf<G>(scene).state();
    Report r;
    r.unless(allIn(estado, 0, estado.size(), {0, 1}), "a hole holds something other than 0 or 1");
    r.unless(allIn(apretado, 0, apretado.size(), {0, 1}), "a mark other than 0 or 1");
    r.unless(std::count(apretado.begin(), apretado.end(), 1) <= 2, "more than two holes marked");
    r.unless(max >= 0 && max <= 2, "max is ", max);
    r.unless(cant == std::count(estado.begin(), estado.end(), 1), "cant is ", cant,
             " but the board holds another number of pegs");
    r.unless(cant >= 1, "no peg left");
    r.unless(flag == 0 || flag == 1, "the information flag is ", flag);
    return r.str();
}

std::string enLineaRules(const Scene& scene) {
    const auto& [estado, turno, cantidad, p1, p2, b] = gameOf<EnLinea>(scene).state();
    Report r;
    r.unless(turno == 1 || turno == 2, "turno is ", turno);
    r.unless(allIn(estado, 0, 42, {0, 1, 2}), "a cell outside 0, 1, 2");
    // The slot after the seven column counts is the lock: 1 once a round is won, 0 while pieces
    // can be counted against cells.
    r.unless(cantidad[7] == 0 || cantidad[7] == 1, "the lock is ", cantidad[7]);
    for (std::size_t c = 0; c < 7; ++c) {
        r.unless(cantidad[c] >= 0 && cantidad[c] <= 6, "column ", c, " holds ", cantidad[c]);
        // Pieces lie on each other from the bottom of the column up; a won
        // round empties the cells and locks the counts as they are.
        for (std::int32_t row = 0; row < 6; ++row) {
            // Cells are stored column by column, six to each, with row 0 at the bottom: column 2,
            // row 3 is cell 15.
            const bool filled = estado[6 * c + static_cast<std::size_t>(row)] != 0;
            // With the lock at 0 and a count of 4, rows 0 to 3 must be filled and 4 and 5 empty.
            // With the lock at 1 every row must be empty, whatever the count says.
            const bool expected = cantidad[7] == 0 && row < cantidad[c];
            r.unless(filled == expected, "column ", c, " row ", row, filled ? " filled" : " empty",
                     " with ", cantidad[c], " pieces counted");
        }
    }
    r.unless(p1 >= 0 && p2 >= 0, "a negative score");
    r.unless(b == 0 || b == 1, "b is ", b);
    return r.str();
}

std::string reversiRules(const Scene& scene) {
    const auto& [turno, punt1, punt2, cont, b, Estado] = gameOf<Reversi>(scene).state();
    Report r;
    r.unless(turno == 1 || turno == 2, "turno is ", turno);
    r.unless(cont >= 0 && cont <= 4, "cont is ", cont);
    r.unless(allIn(Estado, 0, 64, {0, 1, 2, 3, 5}), "a cell outside 0, 1, 2, 3, 5");
    // The value 5 covers the whole board or none of it; a board with 60 of them is reported as
    // having 4 cells still playable.
    const int frozen = countOf(Estado, 5);
    r.unless(frozen == 0 || frozen == 64, "a round that ended on a bomb left ", 64 - frozen,
             " cells playable");
    // No cell may hold 1 or 2 until cont has reached 4, that is, until all the bombs are hidden.
    r.unless(cont == 4 || (countOf(Estado, 1) == 0 && countOf(Estado, 2) == 0),
             "a cell uncovered while bombs were still being hidden");
    // At most, not exactly: a board filled with 5 has no 3 left on it, while cont may still be
    // above zero.
    r.unless(countOf(Estado, 3) <= cont, "more bombs than were hidden");
    r.unless(punt1 >= 0 && punt2 >= 0, "a negative counter");
    return r.str();
}

std::string papaRules(const Scene& scene) {
    const auto& [Turno, Estado, eVer, eHor, ContAzul, ContRojo, b, a] = gameOf<Papa>(scene).state();
    Report r;
    r.unless(Turno == 1 || Turno == 2, "Turno is ", Turno);
    r.unless(allIn(eHor, 0, 30, {0, 1}) && allIn(eVer, 0, 30, {0, 1}),
             "a line neither drawn nor free");
    r.unless(allIn(Estado, 0, 25, {0, 1, 2}), "a box owned by nobody known");
    r.unless(ContAzul == countOf(Estado, 1), "ContAzul ", ContAzul, " for ", countOf(Estado, 1),
             " blue boxes");
    r.unless(ContRojo == countOf(Estado, 2), "ContRojo ", ContRojo, " for ", countOf(Estado, 2),
             " red boxes");
    for (std::size_t d = 0; d < 25; ++d) {
        // The table gives, for each box, the indexes of its two horizontal and two vertical lines;
        // neighbouring boxes share a line, so one line can close two boxes.
        const auto& sides = boxSides[d];
        const bool closed = eHor[sides.horizontal[0]] && eHor[sides.horizontal[1]] &&
                            eVer[sides.vertical[0]] && eVer[sides.vertical[1]];
        // Checked both ways: a box with three sides drawn must have owner 0, and once the fourth
        // is drawn it must belong to 1 or 2.
        r.unless(closed == (Estado[d] != 0), "box ", d,
                 closed ? " closed but unclaimed" : " claimed but open");
    }
    return r.str();
}

std::string presoRules(const Scene& scene) {
    const auto& [Numero1, Numero2, estado, suma, b, Ver, Primera] = gameOf<Preso>(scene).state();
    Report r;
    r.unless(allIn(Ver, 0, 9, {0, 1}), "a bar neither open nor closed");
    r.unless(Primera == 1, "Primera is ", Primera);
    r.unless(Numero1 >= 1 && Numero1 <= 6 && Numero2 >= 1 && Numero2 <= 6, "dice ", Numero1,
             " and ", Numero2);
    r.unless(estado == Numero1 + Numero2, "estado ", estado, " for the dice");
    // suma stays strictly below the throw, so a press that completes it must have set suma back
    // before the step ends: for a throw of 7 it can be seen from 0 to 6.
    r.unless(suma >= 0 && suma < estado, "suma ", suma, " for ", estado);
    // Bars opened for this throw are the open ones not yet shown.
    int waiting = 0, closed = 0;
    // k counts from 0 but the bar's value is k + 1, and it is the values that are added up, not
    // the number of bars.
    for (std::size_t k = 0; k < 9; ++k) {
        const int bar = static_cast<int>(k) + 1;
        const bool shown = field(scene, "Rejas", k).shown();
        r.unless(!shown || Ver[k] == 1, "bar ", bar, " shown but closed");
        // A bar with Ver at 1 that is not on screen yet belongs to the current throw. After a
        // throw of 7 with bar 2 opened, waiting is 2 and must equal suma.
        waiting += Ver[k] == 1 && !shown ? bar : 0;
        closed += Ver[k] == 0 ? bar : 0;
    }
    r.unless(waiting == suma, "bars waiting add up to ", waiting, ", suma ", suma);
    // Only the sums are compared: with 2 of 7 opened, the closed bars must add up to at least 5,
    // though no exact combination is looked for. With suma at 0 the rule does not apply.
    r.unless(suma == 0 || closed >= estado - suma, "stuck: the closed bars cannot reach the throw");
    const bool won = field(scene, "Gano").shown();
    r.unless(!won || closed == 0, "won with bars closed");
    // Both dice are on screen exactly while the banner is not, so one die alone breaks the rule
    // too.
    r.unless(field(scene, "Dado1").shown() == !won && field(scene, "Dado2").shown() == !won,
             "the dice and the banner shown together");
    return r.str();
}

std::string veinRules(const Scene& scene) {
    const auto& [turno, numero, cont1, cont2, o, a, b, avil] = gameOf<Vein>(scene).state();
    Report r;
    r.unless(turno == 1 || turno == 2, "turno is ", turno);
    r.unless(numero >= 0 && numero <= Vein::numeros, "numero is ", numero);
    r.unless(cont1 >= 0 && cont1 <= 3 && cont2 >= 0 && cont2 <= 3, "counts ", cont1, " and ",
             cont2);
    r.unless((o == 0 || o == 1) && (a == 0 || a == 1), "o ", o, ", a ", a);
    // avil may be false only once the player to move has a count above 0: with turno 2 and cont2
    // at 0 it must be true.
    r.unless(avil || (turno == 1 ? cont1 : cont2) > 0, "a turn that starts refusing the pass");
    for (std::int32_t k = 0; k < Vein::numeros; ++k) {
        const Colour c = field<ImageElement>(scene, "Num", static_cast<std::size_t>(k)).colour();
        const bool taken = c == colours::red || c == colours::blue;
        // The taken numbers are a run from the start: with numero 5, Num[0] to Num[4] must be red
        // or blue and no later one may be. The message adds 1 to the index.
        r.unless(taken == (k < numero), "number ", k + 1,
                 taken ? " coloured but not taken" : " taken but not coloured");
    }
    return r.str();
}

// The rules here are ranges only; the pattern of lights is not compared with the count.
std::string lucesRules(const Scene& scene) {
    const auto& [Estado, puntaje, b] = gameOf<Luces>(scene).state();
    Report r;
    r.unless(allIn(Estado, 0, 25, {0, 1}), "a light other than 0 or 1");
    r.unless(puntaje >= 0, "a negative count");
    r.unless(b == 0 || b == 1, "the information flag is ", b);
    return r.str();
}

std::string camaleonRules(const Scene& scene) {
    const auto& [iNumero, iBien, iMaso, Cont, a, b] = gameOf<Camaleon>(scene).state();
    Report r;
    r.unless(Cont >= 0 && Cont <= 8, "Cont is ", Cont);
    r.unless(a == 0 || a == 1, "a is ", a);
    r.unless(b == 0 || b == 1, "b is ", b);
    r.unless(allIn(iNumero, 0, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), "a code digit outside 0-9");
    for (std::size_t i = 0; i < 4; ++i) {
        // Starting j after i compares each pair of the four digits once, six pairs in all.
        for (std::size_t j = i + 1; j < 4; ++j)
            r.unless(iNumero[i] != iNumero[j], "the code repeats a digit");
    }
    int green = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const bool used = static_cast<int>(k) < Cont;
        // The two counts of a row share the four digits of the code, so 3 and 1 pass while 3 and 2
        // do not.
        r.unless(iBien[k] >= 0 && iMaso[k] >= 0 && iBien[k] + iMaso[k] <= 4, "row ", k, " counts ",
                 iBien[k], "/", iMaso[k]);
        r.unless(used || (iBien[k] == 0 && iMaso[k] == 0), "unused row ", k, " holds counts");
        // All eight labels are counted, used or not, so a green one in an unused row counts as
        // well. The comparison adds 1 or 0.
        green += field<TextLabel>(scene, "txtNumero", k).colour() == colours::green;
    }
    // No label may be green while a is 0, and exactly one must be while it is 1.
    r.unless(green == a, green, " green rows with a = ", a);
    return r.str();
}

std::string mayMenRules(const Scene& scene) {
    const auto& [num, num1, cont, a, b] = gameOf<MayMen>(scene).state();
    Report r;
    r.unless(num1 >= 0 && num1 <= 9, "num1 is ", num1);
    // Since num1 has just been held to 0-9, this equality holds num to the same range.
    r.unless(num == num1, "num ", num, " differs from num1 ", num1);
    r.unless(a == 0 || a == 1, "a is ", a);
    r.unless(b == 0 || b == 1, "b is ", b);
    r.unless(cont >= 0, "cont is ", cont);
    r.unless(field(scene, "bomba").shown() == (a == 1), "the bomb does not match a = ", a);
    // Only two colours are accepted, so the label must have gone back to black by the time a is 0
    // again.
    r.unless(field<TextLabel>(scene, "txtNum").colour() == (a == 1 ? colours::red : colours::black),
             "the digit's colour does not match a = ", a);
    return r.str();
}

std::string masmenosRules(const Scene& scene) {
    const auto& [e1, e2, t1, t2, total, a, cont, b] = gameOf<masmenos>(scene).state();
    const auto shown = [&scene](const std::string& name) { return field(scene, name).shown(); };
    Report r;
    r.unless(e1 >= 0 && e1 <= 9 && e2 >= 0 && e2 <= 9, "a number outside 0-9");
    r.unless(t1 >= 0 && t2 >= 0 && cont == t1 + t2, "cont ", cont, " for presses ", t1, " + ", t2);
    // The sign flips with each press, so the parity of the presses tells which one shows: re1
    // after 0 or 2 presses, ve1 after 1 or 3.
    r.unless(shown("re1") == (t1 % 2 == 0) && shown("ve1") != shown("re1"),
             "button 1 shows the wrong sign");
    // Button 2 begins with the opposite sign: ve2 after an even number of presses, re2 after an
    // odd one.
    r.unless(shown("ve2") == (t2 % 2 == 0) && shown("re2") != shown("ve2"),
             "button 2 shows the wrong sign");
    r.unless(a == 0 || a == 1, "a is ", a);
    r.unless(b == 0 || b == 1, "b is ", b);
    r.unless(shown("bom") == (a == 1), "the end marker does not match a = ", a);
    // Checked one way only: a = 1 needs a total beyond 10 or -10, but such a total with a = 0 is
    // not reported.
    r.unless(a == 0 || total > 10 || total < -10, "over with a total of ", total);
    return r.str();
}

} // namespace

// The keys must match the scene names exactly, as play() looks a check up by Scene::name() and
// plays a scene that has no entry without checking rules. The map is built on the first call and
// lives until the program ends, so the reference stays valid.
const std::map<std::string, InvariantCheck>& GameInspector::checks() {
    static const std::map<std::string, InvariantCheck> all{
        {"Tateti", [](const Scene& scene) { return marksRules<Tateti>(scene, 9); }},
        {"Tateti5", [](const Scene& scene) { return marksRules<Tateti3>(scene, 25); }},
        {"CuLinea", enLineaRules},
        {"MolinoOri", millRules},
        {"Molino", millRules},
        {"Reversi", reversiRules},
        {"Papa", papaRules},
        {"Preso", presoRules},
        {"Veintiuno", veinRules},
        {"Solito", pegRules<Solito>},
        {"UnoSolo", pegRules<UnoSolo>},
        {"Luces", lucesRules},
        {"Numero4", camaleonRules},
        {"MayorMenor", mayMenRules},
        {"MasMenos", masmenosRules},
    };
    return all;
}

} // namespace quince
