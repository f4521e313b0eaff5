// What must hold in each game after any sequence of presses, frames, waits and
// typing. Each check reads the game's own state (GameInspector is its friend).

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

#include <sstream>

namespace quince {
namespace {

// Collects what is broken, as one line.
class Report {
public:
    template <class... Parts> void unless(bool ok, const Parts&... parts) {
        if (ok)
            return;
        if (out_.tellp() > 0)
            out_ << "; ";
        (out_ << ... << parts);
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

template <class G> const G& gameOf(const Scene& scene) {
    return *static_cast<const G*>(scene.game());
}

template <std::size_t N> int countOf(const std::array<std::int32_t, N>& a, std::int32_t value) {
    return static_cast<int>(std::count(a.begin(), a.end(), value));
}

template <std::size_t N>
bool allIn(const std::array<std::int32_t, N>& a, std::size_t from, std::size_t to,
           std::initializer_list<std::int32_t> allowed) {
    for (std::size_t i = from; i < to; ++i) {
        if (std::find(allowed.begin(), allowed.end(), a[i]) == allowed.end())
            return false;
    }
    return true;
}

} // namespace

// Both mill games: the counts are the pieces on the board.
std::string GameInspector::millRules(const Scene& scene) {
    const auto& g = gameOf<MillGame>(scene);
    Report r;
    r.unless(allIn(g.estado, 0, 24, {0, 1, 2}), "a point outside 0, 1, 2");
    r.unless(g.ifichasRojas == countOf(g.estado, 1), "ifichasRojas ", g.ifichasRojas, " for ",
             countOf(g.estado, 1), " red pieces");
    r.unless(g.ifichasVerdes == countOf(g.estado, 2), "ifichasVerdes ", g.ifichasVerdes, " for ",
             countOf(g.estado, 2), " green pieces");
    r.unless(g.ifichasRojas <= 8 && g.ifichasVerdes <= 8, "more than eight pieces of a colour");
    r.unless(g.contRojo <= 8 && g.contVerde <= 8, "more than eight placements of a colour");
    r.unless(g.turno == 1 || g.turno == 2, "turno is ", g.turno);
    r.unless(g.e == 0 || g.e == 1, "e is ", g.e);
    r.unless(allIn(g.avil, 0, 16, {0, 1}), "a line availability outside 0, 1");
    r.unless(g.b == 0 || g.b == 1, "b is ", g.b);
    return r.str();
}

// Both boards of circles and crosses: a cell holds one mark at most.
template <class G> std::string GameInspector::marksRules(const G& g, std::size_t cells) {
    Report r;
    r.unless(g.Turno == 1 || g.Turno == 2, "Turno is ", g.Turno);
    r.unless(allIn(g.NCruz, 0, cells + 1, {0, 1}) && allIn(g.Ncirculo, 0, cells + 1, {0, 1}),
             "a cell holds something other than 0 or 1");
    for (std::size_t k = 0; k < cells; ++k)
        r.unless(!(g.NCruz[k] == 1 && g.Ncirculo[k] == 1), "cell ", k, " holds both marks");
    r.unless(g.NCruz[cells + 1] >= 0 && g.Ncirculo[cells + 1] >= 0, "a negative score");
    return r.str();
}

// Both peg boards: holes hold 0 or 1, a pair marks at most two holes, and the
// count is the pegs on the board, of which a jump always leaves one.
template <class G> std::string GameInspector::pegRules(const G& g, std::int32_t flag) {
    Report r;
    r.unless(allIn(g.estado, 0, g.estado.size(), {0, 1}),
             "a hole holds something other than 0 or 1");
    r.unless(allIn(g.apretado, 0, g.apretado.size(), {0, 1}), "a mark other than 0 or 1");
    r.unless(std::count(g.apretado.begin(), g.apretado.end(), 1) <= 2,
             "more than two holes marked");
    r.unless(g.max >= 0 && g.max <= 2, "max is ", g.max);
    r.unless(g.cant == std::count(g.estado.begin(), g.estado.end(), 1), "cant is ", g.cant,
             " but the board holds another number of pegs");
    r.unless(g.cant >= 1, "no peg left");
    r.unless(flag == 0 || flag == 1, "the information flag is ", flag);
    return r.str();
}

const std::map<std::string, InvariantCheck>& GameInspector::checks() {
    static const std::map<std::string, InvariantCheck> all{
        {"Tateti", [](const Scene& scene) { return marksRules(gameOf<Tateti>(scene), 9); }},
        {"Tateti5", [](const Scene& scene) { return marksRules(gameOf<Tateti3>(scene), 25); }},
        {"CuLinea",
         [](const Scene& scene) {
             const auto& g = gameOf<EnLinea>(scene);
             Report r;
             r.unless(g.turno == 1 || g.turno == 2, "turno is ", g.turno);
             r.unless(allIn(g.estado, 0, 42, {0, 1, 2}), "a cell outside 0, 1, 2");
             r.unless(g.cantidad[7] == 0 || g.cantidad[7] == 1, "the lock is ", g.cantidad[7]);
             for (std::size_t c = 0; c < 7; ++c) {
                 r.unless(g.cantidad[c] >= 0 && g.cantidad[c] <= 6, "column ", c, " holds ",
                          g.cantidad[c]);
                 // Pieces lie on each other from the bottom of the column up;
                 // a won round empties the cells and locks the counts as they are.
                 for (std::int32_t row = 0; row < 6; ++row) {
                     const bool filled = g.estado[6 * c + static_cast<std::size_t>(row)] != 0;
                     const bool expected = g.cantidad[7] == 0 && row < g.cantidad[c];
                     r.unless(filled == expected, "column ", c, " row ", row,
                              filled ? " filled" : " empty", " with ", g.cantidad[c],
                              " pieces counted");
                 }
             }
             r.unless(g.p1 >= 0 && g.p2 >= 0, "a negative score");
             r.unless(g.b == 0 || g.b == 1, "b is ", g.b);
             return r.str();
         }},
        {"MolinoOri", millRules},
        {"Molino", millRules},
        {"Reversi",
         [](const Scene& scene) {
             const auto& g = gameOf<Reversi>(scene);
             Report r;
             r.unless(g.turno == 1 || g.turno == 2, "turno is ", g.turno);
             r.unless(g.cont >= 0 && g.cont <= 4, "cont is ", g.cont);
             r.unless(allIn(g.Estado, 0, 64, {0, 1, 2, 3, 5}), "a cell outside 0, 1, 2, 3, 5");
             const int frozen = countOf(g.Estado, 5);
             r.unless(frozen == 0 || frozen == 64, "a round that ended on a bomb left ",
                      64 - frozen, " cells playable");
             r.unless(g.cont == 4 || (countOf(g.Estado, 1) == 0 && countOf(g.Estado, 2) == 0),
                      "a cell uncovered while bombs were still being hidden");
             r.unless(countOf(g.Estado, 3) <= g.cont, "more bombs than were hidden");
             r.unless(g.punt1 >= 0 && g.punt2 >= 0, "a negative counter");
             return r.str();
         }},
        {"Papa",
         [](const Scene& scene) {
             const auto& g = gameOf<Papa>(scene);
             Report r;
             r.unless(g.Turno == 1 || g.Turno == 2, "Turno is ", g.Turno);
             r.unless(allIn(g.eHor, 0, 30, {0, 1}) && allIn(g.eVer, 0, 30, {0, 1}),
                      "a line neither drawn nor free");
             r.unless(allIn(g.Estado, 0, 25, {0, 1, 2}), "a box owned by nobody known");
             r.unless(g.ContAzul == countOf(g.Estado, 1), "ContAzul ", g.ContAzul, " for ",
                      countOf(g.Estado, 1), " blue boxes");
             r.unless(g.ContRojo == countOf(g.Estado, 2), "ContRojo ", g.ContRojo, " for ",
                      countOf(g.Estado, 2), " red boxes");
             for (std::size_t d = 0; d < 25; ++d) {
                 const auto& sides = boxSides[d];
                 const bool closed = g.eHor[sides.horizontal[0]] && g.eHor[sides.horizontal[1]] &&
                                     g.eVer[sides.vertical[0]] && g.eVer[sides.vertical[1]];
                 r.unless(closed == (g.Estado[d] != 0), "box ", d,
                          closed ? " closed but unclaimed" : " claimed but open");
             }
             return r.str();
         }},
        {"Preso",
         [](const Scene& scene) {
             const auto& g = gameOf<Preso>(scene);
             Report r;
             r.unless(allIn(g.Ver, 0, 9, {0, 1}), "a bar neither open nor closed");
             r.unless(g.Primera == 1, "Primera is ", g.Primera);
             r.unless(g.Numero1 >= 1 && g.Numero1 <= 6 && g.Numero2 >= 1 && g.Numero2 <= 6, "dice ",
                      g.Numero1, " and ", g.Numero2);
             r.unless(g.estado == g.Numero1 + g.Numero2, "estado ", g.estado, " for the dice");
             r.unless(g.suma >= 0 && g.suma < g.estado, "suma ", g.suma, " for ", g.estado);
             // Bars opened for this throw are the open ones not yet shown.
             int waiting = 0, closed = 0;
             for (std::size_t k = 0; k < 9; ++k) {
                 const int bar = static_cast<int>(k) + 1;
                 const bool shown = g.Rejas[k]->shown();
                 r.unless(!shown || g.Ver[k] == 1, "bar ", bar, " shown but closed");
                 waiting += g.Ver[k] == 1 && !shown ? bar : 0;
                 closed += g.Ver[k] == 0 ? bar : 0;
             }
             r.unless(waiting == g.suma, "bars waiting add up to ", waiting, ", suma ", g.suma);
             r.unless(g.suma == 0 || closed >= g.estado - g.suma,
                      "stuck: the closed bars cannot reach the throw");
             const bool won = g.Gano->shown();
             r.unless(!won || closed == 0, "won with bars closed");
             r.unless(g.Dado1->shown() == !won && g.Dado2->shown() == !won,
                      "the dice and the banner shown together");
             return r.str();
         }},
        {"Veintiuno",
         [](const Scene& scene) {
             const auto& g = gameOf<Vein>(scene);
             Report r;
             r.unless(g.turno == 1 || g.turno == 2, "turno is ", g.turno);
             r.unless(g.numero >= 0 && g.numero <= Vein::numeros, "numero is ", g.numero);
             r.unless(g.cont1 >= 0 && g.cont1 <= 3 && g.cont2 >= 0 && g.cont2 <= 3, "counts ",
                      g.cont1, " and ", g.cont2);
             r.unless((g.o == 0 || g.o == 1) && (g.a == 0 || g.a == 1), "o ", g.o, ", a ", g.a);
             r.unless(g.avil || (g.turno == 1 ? g.cont1 : g.cont2) > 0,
                      "a turn that starts refusing the pass");
             for (std::int32_t k = 0; k < Vein::numeros; ++k) {
                 const Colour c = g.Num[static_cast<std::size_t>(k)]->colour();
                 const bool taken = c == colours::red || c == colours::blue;
                 r.unless(taken == (k < g.numero), "number ", k + 1,
                          taken ? " coloured but not taken" : " taken but not coloured");
             }
             return r.str();
         }},
        {"Solito",
         [](const Scene& scene) {
             const auto& g = gameOf<Solito>(scene);
             return pegRules(g, g.a);
         }},
        {"UnoSolo",
         [](const Scene& scene) {
             const auto& g = gameOf<UnoSolo>(scene);
             return pegRules(g, g.b);
         }},
        {"Luces",
         [](const Scene& scene) {
             const auto& g = gameOf<Luces>(scene);
             Report r;
             r.unless(allIn(g.Estado, 0, 25, {0, 1}), "a light other than 0 or 1");
             r.unless(g.puntaje >= 0, "a negative count");
             r.unless(g.b == 0 || g.b == 1, "the information flag is ", g.b);
             return r.str();
         }},
        {"Numero4",
         [](const Scene& scene) {
             const auto& g = gameOf<Camaleon>(scene);
             Report r;
             r.unless(g.Cont >= 0 && g.Cont <= 8, "Cont is ", g.Cont);
             r.unless(g.a == 0 || g.a == 1, "a is ", g.a);
             r.unless(g.b == 0 || g.b == 1, "b is ", g.b);
             r.unless(allIn(g.iNumero, 0, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
                      "a code digit outside 0-9");
             for (std::size_t i = 0; i < 4; ++i) {
                 for (std::size_t j = i + 1; j < 4; ++j)
                     r.unless(g.iNumero[i] != g.iNumero[j], "the code repeats a digit");
             }
             int green = 0;
             for (std::size_t k = 0; k < 8; ++k) {
                 const bool used = static_cast<int>(k) < g.Cont;
                 r.unless(g.iBien[k] >= 0 && g.iMaso[k] >= 0 && g.iBien[k] + g.iMaso[k] <= 4,
                          "row ", k, " counts ", g.iBien[k], "/", g.iMaso[k]);
                 r.unless(used || (g.iBien[k] == 0 && g.iMaso[k] == 0), "unused row ", k,
                          " holds counts");
                 green += g.txtNumero[k]->colour() == colours::green;
             }
             r.unless(green == g.a, green, " green rows with a = ", g.a);
             return r.str();
         }},
        {"MayorMenor",
         [](const Scene& scene) {
             const auto& g = gameOf<MayMen>(scene);
             Report r;
             r.unless(g.num1 >= 0 && g.num1 <= 9, "num1 is ", g.num1);
             r.unless(g.num == g.num1, "num ", g.num, " differs from num1 ", g.num1);
             r.unless(g.a == 0 || g.a == 1, "a is ", g.a);
             r.unless(g.b == 0 || g.b == 1, "b is ", g.b);
             r.unless(g.cont >= 0, "cont is ", g.cont);
             r.unless(g.bomba->shown() == (g.a == 1), "the bomb does not match a = ", g.a);
             r.unless(g.txtNum->colour() == (g.a == 1 ? colours::red : colours::black),
                      "the digit's colour does not match a = ", g.a);
             return r.str();
         }},
        {"MasMenos",
         [](const Scene& scene) {
             const auto& g = gameOf<masmenos>(scene);
             Report r;
             r.unless(g.e1 >= 0 && g.e1 <= 9 && g.e2 >= 0 && g.e2 <= 9, "a number outside 0-9");
             r.unless(g.t1 >= 0 && g.t2 >= 0 && g.cont == g.t1 + g.t2, "cont ", g.cont,
                      " for presses ", g.t1, " + ", g.t2);
             r.unless(g.re1->shown() == (g.t1 % 2 == 0) && g.ve1->shown() != g.re1->shown(),
                      "button 1 shows the wrong sign");
             r.unless(g.ve2->shown() == (g.t2 % 2 == 0) && g.re2->shown() != g.ve2->shown(),
                      "button 2 shows the wrong sign");
             r.unless(g.a == 0 || g.a == 1, "a is ", g.a);
             r.unless(g.b == 0 || g.b == 1, "b is ", g.b);
             r.unless(g.bom->shown() == (g.a == 1), "the end marker does not match a = ", g.a);
             r.unless(g.a == 0 || g.total > 10 || g.total < -10, "over with a total of ", g.total);
             return r.str();
         }},
    };
    return all;
}

} // namespace quince
