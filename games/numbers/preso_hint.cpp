#include "games/numbers/preso_hint.hpp"

#include "games/numbers/hint_engines.hpp"
#include "games/numbers/preso.hpp"
#include "games/solitaire/puzzle_engine.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <tuple>

namespace quince {
namespace {

constexpr int bars = 9;
constexpr int sets = 1 << bars;
constexpr int minThrow = 2;
constexpr int maxThrow = 12;

constexpr std::array<std::int32_t, sets> barSums = [] {
    std::array<std::int32_t, sets> s{};
    for (int m = 0; m < sets; ++m) {
        for (int k = 0; k < bars; ++k) {
            if ((m >> k & 1) != 0)
                s[static_cast<std::size_t>(m)] += k + 1;
        }
    }
    return s;
}();

// Ways out of 36 that two dice make each total.
constexpr double chance(int total) {
    return (6.0 - std::abs(total - 7)) / 36.0;
}

struct ThrowTable {
    std::array<double, sets> left{};
    // The set of closed bars to open for each throw, by the bars open before
    // it; 0 where no set makes the throw.
    std::array<std::array<PresoBars, maxThrow + 1>, sets> choice{};
};

// The best set of bars, closed in `open`, adding up to `need`; 0 for none.
PresoBars bestSet(const std::array<double, sets>& left, PresoBars open, std::int32_t need) {
    const PresoBars closed = presoAllBars & ~open;
    PresoBars best = 0;
    double bestLeft = 0;
    // Subsets of the closed bars, from the largest mask down; a later one
    // replaces an equal one, so the smallest mask of equals wins.
    for (PresoBars s = closed;; s = (s - 1) & closed) {
        if (s != 0 && barSums[s] == need) {
            const double l = left[open | s];
            if (best == 0 || l <= bestLeft) {
                best = s;
                bestLeft = l;
            }
        }
        if (s == 0)
            break;
    }
    return best;
}

// A throw that no set of closed bars can make closes every bar again and stays
// on the dice: it is then played from nine closed bars, with no new throw. So
// the value of a set refers, through those throws, to the values of the few
// small sets that make a throw from nothing, and the table is a fixed point:
// given what a throw from nothing is worth, one pass from the fullest sets
// down gives every value exactly (opening bars only adds to a set), and the
// passes repeat until those worths stop changing.
ThrowTable solveThrows() {
    ThrowTable t;
    std::array<double, maxThrow + 1> fromNothing{};
    for (int pass = 0; pass < 100000; ++pass) {
        for (int open = sets - 2; open >= 0; --open) {
            double sum = 0;
            for (int total = minThrow; total <= maxThrow; ++total) {
                const PresoBars s = bestSet(t.left, static_cast<PresoBars>(open), total);
                t.choice[static_cast<std::size_t>(open)][static_cast<std::size_t>(total)] = s;
                const double after = s != 0 ? t.left[static_cast<std::size_t>(open) | s]
                                            : fromNothing[static_cast<std::size_t>(total)];
                sum += chance(total) * (1 + after);
            }
            t.left[static_cast<std::size_t>(open)] = sum;
        }
        double change = 0;
        for (int total = minThrow; total <= maxThrow; ++total) {
            const double now = t.left[bestSet(t.left, 0, total)];
            change = std::max(change, std::abs(now - fromNothing[static_cast<std::size_t>(total)]));
            fromNothing[static_cast<std::size_t>(total)] = now;
        }
        if (change < 1e-13)
            break;
    }
    return t;
}

const ThrowTable& throwTable() {
    static const ThrowTable table = solveThrows();
    return table;
}

std::string barList(PresoBars s) {
    std::string text;
    const int count = std::popcount(s);
    int written = 0;
    for (int k = 0; k < bars; ++k) {
        if ((s >> k & 1) == 0)
            continue;
        if (written > 0)
            text += written == count - 1 ? " y " : ", ";
        text += std::to_string(k + 1);
        ++written;
    }
    return (count == 1 ? "Reja " : "Rejas ") + text;
}

struct PresoRules {
    using Played = Preso;
    struct Known {
        PresoBars open = 0;
        std::int32_t need = 0; // what the throw still asks of closed bars
    };

    static Known read(const Preso& game) {
        const auto& [n1, n2, estado, suma, b, ver, primera] = game.state();
        Known k;
        for (std::size_t i = 0; i < ver.size(); ++i) {
            if (ver[i] == 1)
                k.open |= PresoBars{1} << i;
        }
        k.need = estado - suma;
        return k;
    }

    // All nine open frees the prisoner; there is no losing.
    static Outcome settle(const Known& k) {
        return k.open == presoAllBars ? Outcome{true, 1} : Outcome{};
    }

    static Advice advise(const Known& k, std::uint64_t) {
        const auto set = presoBestSet(k.open, k.need);
        if (!set) {
            // Every way on closes the bars again: the largest closed bar gets
            // there in the fewest presses, by going over or by leaving too little.
            const int largest = std::bit_width(presoAllBars & ~k.open) - 1;
            return {std::string(Preso::barOperations[static_cast<std::size_t>(largest)].name),
                    {},
                    true,
                    "Ninguna suma da " + std::to_string(k.need) + ": se cierran todas"};
        }
        // The largest bar of the set first: the others stay the same either way.
        const int first = std::bit_width(*set) - 1;
        return {std::string(Preso::barOperations[static_cast<std::size_t>(first)].name),
                {},
                true,
                barList(*set)};
    }

    static bool isMove(std::string_view operation) {
        for (const auto& op : Preso::barOperations) {
            if (op.name == operation)
                return true;
        }
        return false;
    }
};

} // namespace

double presoThrowsLeft(PresoBars open) {
    return open == presoAllBars ? 0 : throwTable().left[open & presoAllBars];
}

std::optional<PresoBars> presoBestSet(PresoBars open, std::int32_t need) {
    open &= presoAllBars;
    if (need < 1 || open == presoAllBars)
        return std::nullopt;
    const PresoBars s = need >= minThrow && need <= maxThrow
                            ? throwTable().choice[open][static_cast<std::size_t>(need)]
                            : bestSet(throwTable().left, open, need);
    if (s == 0)
        return std::nullopt;
    return s;
}

std::unique_ptr<Engine> makePresoEngine() {
    return std::make_unique<PuzzleEngine<PresoRules>>();
}

} // namespace quince
