#include "games/solitaire/luces_engine.hpp"

#include "games/solitaire/engines.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/puzzle_engine.hpp"

#include <array>
#include <bit>
#include <string>
#include <tuple>

namespace quince {
namespace {

constexpr int lights = 25;

constexpr LucesMask pressMask(std::size_t light) {
    LucesMask m = 0;
    const Vecindad& v = vecindades[light];
    for (std::size_t k = 0; k < v.cuantas; ++k)
        m |= LucesMask{1} << v.luces[k];
    return m;
}

constexpr bool odd(LucesMask m) {
    return (std::popcount(m) & 1) != 0;
}

// The presses as equations over two-valued arithmetic, one per light: the
// presses that switch it, added up, must equal whether it is lit. Solved once,
// by Gauss-Jordan elimination, for every position at once: each row keeps which
// lights' states it has summed, so a press is read off as the parity of the lit
// lights in its row.
struct LightsAlgebra {
    // Press i is in the solution, free presses left out, when `lit` & `row[i]`
    // has odd parity.
    std::array<LucesMask, lights> row{};
    // A position can be switched off when it meets every check with even parity.
    std::array<LucesMask, lights> checks{};
    int checkCount = 0;
    // The sets of presses that change nothing, one per free press.
    std::array<LucesMask, lights> quiet{};
    int quietCount = 0;
};

constexpr LightsAlgebra solveAlgebra() {
    // Equation j: coefficients (which presses switch light j) and the lights
    // summed on the right. Presses switch symmetric sets, so the coefficients
    // of light j are the lights press j switches.
    std::array<LucesMask, lights> coeff{};
    std::array<LucesMask, lights> sums{};
    for (std::size_t j = 0; j < lights; ++j) {
        coeff[j] = pressMask(j);
        sums[j] = LucesMask{1} << j;
    }
    std::array<int, lights> pivotRow{};
    pivotRow.fill(-1);
    std::size_t next = 0;
    for (std::size_t press = 0; press < lights; ++press) {
        const LucesMask bit = LucesMask{1} << press;
        std::size_t found = next;
        while (found < lights && (coeff[found] & bit) == 0)
            ++found;
        if (found == lights)
            continue;
        std::swap(coeff[found], coeff[next]);
        std::swap(sums[found], sums[next]);
        for (std::size_t r = 0; r < lights; ++r) {
            if (r != next && (coeff[r] & bit) != 0) {
                coeff[r] ^= coeff[next];
                sums[r] ^= sums[next];
            }
        }
        pivotRow[press] = static_cast<int>(next++);
    }
    LightsAlgebra a;
    for (std::size_t r = next; r < lights; ++r)
        a.checks[static_cast<std::size_t>(a.checkCount++)] = sums[r];
    for (std::size_t press = 0; press < lights; ++press) {
        if (pivotRow[press] >= 0)
            a.row[press] = sums[static_cast<std::size_t>(pivotRow[press])];
    }
    for (std::size_t free = 0; free < lights; ++free) {
        if (pivotRow[free] >= 0)
            continue;
        LucesMask q = LucesMask{1} << free;
        for (std::size_t press = 0; press < lights; ++press) {
            if (pivotRow[press] >= 0 &&
                (coeff[static_cast<std::size_t>(pivotRow[press])] >> free & 1) != 0)
                q |= LucesMask{1} << press;
        }
        a.quiet[static_cast<std::size_t>(a.quietCount++)] = q;
    }
    return a;
}

constexpr LightsAlgebra algebra = solveAlgebra();
// Five by five leaves two presses free: four solutions, and two checks.
static_assert(algebra.quietCount == 2 && algebra.checkCount == 2);

constexpr LucesMask switched(LucesMask presses) {
    LucesMask lit = 0;
    for (std::size_t i = 0; i < lights; ++i) {
        if ((presses >> i & 1) != 0)
            lit ^= pressMask(i);
    }
    return lit;
}
static_assert(switched(algebra.quiet[0]) == 0 && switched(algebra.quiet[1]) == 0);

struct LucesRules {
    using Played = Luces;
    using Known = LucesMask;

    static Known read(const Luces& game) {
        const auto& estado = std::get<0>(game.state());
        LucesMask lit = 0;
        for (std::size_t i = 0; i < estado.size(); ++i) {
            if (estado[i] == 1)
                lit |= LucesMask{1} << i;
        }
        return lit;
    }

    // Every light off is the end the player works for; the board still takes
    // presses, but none is due.
    static Outcome settle(Known lit) { return lit == 0 ? Outcome{true, 1} : Outcome{}; }

    // The presses it took, on a board that was solved.
    static Score score(const Luces& game) {
        if (settle(read(game)).winner != 1)
            return {};
        return {true, std::get<1>(game.state())};
    }

    static Advice advise(Known lit, std::uint64_t) {
        const auto presses = lucesShortestSolution(lit);
        if (!presses)
            return {"Luces", {}, false, "Esta posici\u00f3n no tiene soluci\u00f3n"};
        const int count = std::popcount(*presses);
        const auto first = static_cast<std::size_t>(std::countr_zero(*presses));
        return {std::string(Luces::lightOperations[first].name),
                {},
                true,
                count == 1 ? "Falta 1 toque" : "Faltan " + std::to_string(count) + " toques"};
    }

    // A board switched off still takes presses.
    static bool restsWhenOver(Known) { return false; }

    // Three deals in four cannot be switched off, and no press changes that:
    // the player is told so at once rather than by a hint.
    static std::string deadEnd(Known lit) {
        return lit != 0 && !lucesShortestSolution(lit)
                   ? "Este tablero no tiene soluci\u00f3n: \u00abNueva\u00bb reparte otro"
                   : "";
    }

    static bool isMove(std::string_view operation) {
        for (const auto& op : Luces::lightOperations) {
            if (op.name == operation)
                return true;
        }
        return false;
    }
};

} // namespace

std::optional<LucesMask> lucesShortestSolution(LucesMask lit) {
    for (int k = 0; k < algebra.checkCount; ++k) {
        if (odd(lit & algebra.checks[static_cast<std::size_t>(k)]))
            return std::nullopt;
    }
    LucesMask base = 0;
    for (std::size_t press = 0; press < lights; ++press) {
        if (odd(lit & algebra.row[press]))
            base |= LucesMask{1} << press;
    }
    LucesMask best = base;
    for (const LucesMask other : {base ^ algebra.quiet[0], base ^ algebra.quiet[1],
                                  base ^ algebra.quiet[0] ^ algebra.quiet[1]}) {
        const int a = std::popcount(other);
        const int b = std::popcount(best);
        if (a < b || (a == b && other < best))
            best = other;
    }
    return best;
}

std::unique_ptr<Engine> makeLucesEngine() {
    return std::make_unique<PuzzleEngine<LucesRules>>();
}

} // namespace quince
