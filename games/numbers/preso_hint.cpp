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
// every value refers, through those throws, to R(t), the worth of the best set
// that makes throw t from nothing, and the table is a fixed point. It is found
// by improving the choices: with the choices fixed, each value is a constant
// plus a sum of the R(t) (one pass from the fullest sets down, since opening
// bars only adds to a set), eleven equations settle the R(t) exactly, and the
// choices are made again with them, until they stay the same.
struct Affine {
    double constant = 0;
    std::array<double, maxThrow + 1> perReset{}; // the share of each R(t)
};

// Solves the eleven equations R = a + B R by elimination with pivoting.
std::array<double, maxThrow + 1> solveResets(const std::array<Affine, maxThrow + 1>& at) {
    constexpr int n = maxThrow - minThrow + 1;
    std::array<std::array<double, n + 1>, n> m{};
    for (int i = 0; i < n; ++i) {
        const Affine& a = at[static_cast<std::size_t>(i + minThrow)];
        for (int j = 0; j < n; ++j)
            m[i][j] = (i == j ? 1.0 : 0.0) - a.perReset[static_cast<std::size_t>(j + minThrow)];
        m[i][n] = a.constant;
    }
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        }
        std::swap(m[c], m[pivot]);
        for (int r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k <= n; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    std::array<double, maxThrow + 1> resets{};
    for (int i = 0; i < n; ++i)
        resets[static_cast<std::size_t>(i + minThrow)] = m[i][n] / m[i][i];
    return resets;
}

ThrowTable solveThrows() {
    ThrowTable t;
    std::array<double, maxThrow + 1> resets{};
    std::array<Affine, sets> value{};
    for (int round = 0; round < 100; ++round) {
        // The choices by the values of the last round, and each value as an
        // affine function of the resets under them.
        bool changed = false;
        for (int open = sets - 2; open >= 0; --open) {
            const auto o = static_cast<std::size_t>(open);
            Affine v;
            double left = 0;
            for (int total = minThrow; total <= maxThrow; ++total) {
                const auto tt = static_cast<std::size_t>(total);
                const PresoBars s = bestSet(t.left, static_cast<PresoBars>(open), total);
                changed |= round == 0 || s != t.choice[o][tt];
                t.choice[o][tt] = s;
                v.constant += chance(total);
                if (s != 0) {
                    const Affine& after = value[o | s];
                    v.constant += chance(total) * after.constant;
                    for (std::size_t k = 0; k < v.perReset.size(); ++k)
                        v.perReset[k] += chance(total) * after.perReset[k];
                    left += chance(total) * (1 + t.left[o | s]);
                } else {
                    v.perReset[tt] += chance(total);
                    left += chance(total) * (1 + resets[tt]);
                }
            }
            value[o] = v;
            t.left[o] = left;
        }
        if (!changed)
            break;
        // The resets under these choices, exactly, and every value from them.
        std::array<Affine, maxThrow + 1> fromNothing{};
        for (int total = minThrow; total <= maxThrow; ++total)
            fromNothing[static_cast<std::size_t>(total)] =
                value[t.choice[0][static_cast<std::size_t>(total)]];
        resets = solveResets(fromNothing);
        for (std::size_t o = 0; o + 1 < sets; ++o) {
            double left = value[o].constant;
            for (int total = minThrow; total <= maxThrow; ++total)
                left += value[o].perReset[static_cast<std::size_t>(total)] *
                        resets[static_cast<std::size_t>(total)];
            t.left[o] = left;
        }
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

    // The throws it took.
    static quince::Score score(const Preso& game) {
        return {settle(read(game)).over, game.tiradas(), true, false};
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
