#include "games/lines/tateti_engine.hpp"

#include "games/lines/bit_count.hpp"
#include "games/lines/engines.hpp"
#include "shell/random.hpp"

#include <vector>

namespace quince {
namespace {

// Positions by the base-3 number of their cells (0 empty, 1 circle, 2 cross)
// and the side to move: 19,683 of each, a byte each.
constexpr int positions = 19683;

int indexOf(const TatetiBoard& b) {
    int index = 0;
    for (int k = 8; k >= 0; --k)
        index = index * 3 + (b.circles() >> k & 1) + 2 * (b.crosses() >> k & 1);
    return index + (b.side() == 2 ? positions : 0);
}

int search(const TatetiBoard& b, std::vector<std::int8_t>& known) {
    std::int8_t& slot = known[static_cast<std::size_t>(indexOf(b))];
    if (slot != -128)
        return slot;
    const int empties = bitCount(b.empty());
    int value = 0;
    if (const int winner = b.winner()) {
        // The more cells left empty, the sooner it was won.
        value = (winner == b.side() ? 1 : -1) * (1 + empties);
    } else if (empties > 0) {
        value = -100;
        for (int k = 0; k < 9; ++k) {
            if (!b.canMark(k))
                continue;
            TatetiBoard next = b;
            next.mark(k);
            value = std::max(value, -search(next, known));
        }
    }
    slot = static_cast<std::int8_t>(value);
    return value;
}

// Every position, not only those of alternate marks from an empty board: a
// press on one's own mark passes the turn, so any counts of circles and
// crosses can come up, with either side to mark. Made whole once, so that no
// search ever writes to it.
const std::vector<std::int8_t>& table() {
    static const std::vector<std::int8_t> known = [] {
        std::vector<std::int8_t> t(2 * positions, -128);
        for (int index = 0; index < positions; ++index) {
            for (const int side : {1, 2}) {
                TatetiBoard b(tatetiLineMasks, side);
                int rest = index;
                for (int k = 0; k < 9; ++k, rest /= 3) {
                    if (rest % 3)
                        b = b.with(k, rest % 3);
                }
                search(b, t);
            }
        }
        return t;
    }();
    return known;
}

// The cells whose mark leaves the best value.
std::vector<int> bestCells(const TatetiBoard& b) {
    std::vector<int> best;
    int bestValue = -100;
    for (int k = 0; k < 9; ++k) {
        if (!b.canMark(k))
            continue;
        TatetiBoard next = b;
        next.mark(k);
        const int v = -tatetiValue(next);
        if (v > bestValue) {
            bestValue = v;
            best.clear();
        }
        if (v == bestValue)
            best.push_back(k);
    }
    return best;
}

int pick(const std::vector<int>& cells, RandomSource& random) {
    return cells[static_cast<std::size_t>(random.randomBetween(0, static_cast<int>(cells.size())))];
}

// The cells that complete a line of `side` at once.
std::vector<int> winningCells(const TatetiBoard& b, int side) {
    std::vector<int> cells;
    for (int k = 0; k < 9; ++k) {
        if (!b.canMark(k))
            continue;
        for (const std::uint32_t line : b.lines()) {
            if ((line >> k & 1) && ((b.of(side) | std::uint32_t{1} << k) & line) == line) {
                cells.push_back(k);
                break;
            }
        }
    }
    return cells;
}

} // namespace

int tatetiValue(const TatetiBoard& b) {
    return table()[static_cast<std::size_t>(indexOf(b))];
}

int tatetiChoice(const TatetiBoard& b, Level level, std::uint64_t seed) {
    RandomSource random(seed);
    std::vector<int> open;
    for (int k = 0; k < 9; ++k) {
        if (b.canMark(k))
            open.push_back(k);
    }
    const auto wins = winningCells(b, b.side());
    if (level == Level::Dificil)
        return pick(bestCells(b), random);
    if (!wins.empty())
        return pick(wins, random); // every level sees a line it can close
    if (level == Level::Facil)
        return pick(open, random);
    // Normal blocks what it sees, and otherwise plays well two times in three.
    const auto blocks = winningCells(b, 3 - b.side());
    if (!blocks.empty())
        return pick(blocks, random);
    return random.randomBetween(0, 3) < 2 ? pick(bestCells(b), random) : pick(open, random);
}

std::unique_ptr<Engine> makeTatetiEngine() {
    const auto choose = [](const TatetiBoard& b, Level level, std::uint64_t seed) {
        return tatetiChoice(b, level, seed);
    };
    return std::make_unique<MarksEngine<Tateti, TatetiBoard, decltype(choose)>>(
        tatetiLineMasks, &Tateti::Ganaste, &Tateti::Ganaste2, choose);
}

} // namespace quince
