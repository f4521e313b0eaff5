#include "games/lines/tateti3_engine.hpp"

#include "games/lines/bit_count.hpp"
#include "games/lines/engines.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace quince {
namespace {

// The search's board leaves a sixth, always empty, bit after each row: bit
// 6 x row + column. A line then is four bits at a fixed step (1 along a row, 6
// down a column, 7 and 5 down the diagonals), and a run of shifts that would
// wrap from one row into the next meets an empty bit instead.
constexpr std::array<int, 4> steps{1, 6, 7, 5};

constexpr std::uint64_t bitOf(int k) {
    return std::uint64_t{1} << (k + k / 5);
}
constexpr int cellOf(int bit) {
    return bit - bit / 6;
}
constexpr std::uint64_t spread(std::uint32_t cells) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 25; ++k) {
        if (cells >> k & 1)
            bits |= bitOf(k);
    }
    return bits;
}
constexpr std::uint64_t board = spread(Tateti3Board::all);

constexpr auto lines = [] {
    std::array<std::uint64_t, tateti3LineMasks.size()> spread28{};
    for (std::size_t i = 0; i < spread28.size(); ++i)
        spread28[i] = spread(tateti3LineMasks[i]);
    return spread28;
}();

// The bits of the four cells of each line, for adding up a line's worth per
// cell.
constexpr auto lineCells = [] {
    std::array<std::array<int, 4>, lines.size()> cells{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int n = 0;
        for (int bit = 0; bit < 30; ++bit) {
            if (lines[i] >> bit & 1)
                cells[i][static_cast<std::size_t>(n++)] = bit;
        }
    }
    return cells;
}();

constexpr auto linesThrough = [] {
    std::array<int, 30> count{};
    for (const auto& cells : lineCells) {
        for (const int bit : cells)
            ++count[static_cast<std::size_t>(bit)];
    }
    return count;
}();

bool hasLine(std::uint64_t s) {
    for (const int d : steps) {
        const std::uint64_t pairs = s & (s >> d);
        if (pairs & (pairs >> 2 * d))
            return true;
    }
    return false;
}

// The empty cells that would complete a line of `s`: the gap may be any of
// the four.
std::uint64_t threats(std::uint64_t s, std::uint64_t empty) {
    std::uint64_t cells = 0;
    for (const int d : steps) {
        const std::uint64_t a1 = s >> d, a2 = s >> 2 * d, a3 = s >> 3 * d;
        const std::uint64_t b1 = s << d, b2 = s << 2 * d, b3 = s << 3 * d;
        cells |= (a1 & a2 & a3) | (b1 & a1 & a2) | (b2 & b1 & a1) | (b3 & b2 & b1);
    }
    return cells & empty;
}

// Lines still open to one side only, worth more the fuller they are.
int evaluate(std::uint64_t mine, std::uint64_t theirs) {
    constexpr std::array<int, 4> worth{0, 2, 9, 40};
    int score = 0;
    for (const std::uint64_t line : lines) {
        const std::uint64_t m = line & mine;
        const std::uint64_t t = line & theirs;
        if (m && !t)
            score += worth[static_cast<std::size_t>(bitCount(m))];
        else if (t && !m)
            score -= worth[static_cast<std::size_t>(bitCount(t))];
    }
    return score;
}

enum Bound : std::uint8_t { None, Exact, Lower, Upper };

struct Entry {
    std::uint64_t key = 0;
    std::int16_t score = 0;
    std::int8_t depth = -1;
    Bound bound = None;
    std::int8_t move = -1;
};

// A forced score is stored counted from the position it belongs to, so it
// means the same wherever the position is met again.
int toTable(int score, int ply) {
    return score > tateti3Forced ? score + ply : score < -tateti3Forced ? score - ply : score;
}
int fromTable(int score, int ply) {
    return score > tateti3Forced ? score - ply : score < -tateti3Forced ? score + ply : score;
}

constexpr int tableBits = 16;

class Searcher {
public:
    Searcher(std::uint64_t budget, std::uint64_t seed)
        : table_(std::size_t{1} << tableBits), budget_(budget) {
        // Cells that look alike are tried in an order of the seed's.
        RandomSource random(seed);
        for (auto& t : tieBreak_)
            t = random.randomBetween(0, 16);
        killer_.fill(-1);
    }

    // Negamax with alpha-beta from the side to move, which holds `mine`;
    // neither side has a line yet. The root (where `bestMove` takes the bit)
    // has no line to close and none to block: its caller sees to those.
    int negamax(std::uint64_t mine, std::uint64_t theirs, int depth, int alpha, int beta, int ply,
                int* bestMove) {
        if (++nodes_ > budget_ || searchStopped(nodes_)) {
            stopped_ = true;
            return 0;
        }
        const std::uint64_t empty = board & ~(mine | theirs);
        if (threats(mine, empty))
            return tateti3Won - ply - 1;
        if (empty == 0 || (!hasLine(board & ~theirs) && !hasLine(board & ~mine)))
            return 0; // full, or no line left for anyone
        const std::uint64_t against = threats(theirs, empty);
        if (against & (against - 1))
            return -(tateti3Won - ply - 2); // one block, and the other line closes

        const std::uint64_t key = mine | theirs << 32;
        Entry& entry = table_[(key * 0x9E3779B97F4A7C15ULL) >> (64 - tableBits)];
        int tableMove = -1;
        if (entry.key == key && entry.bound != None) {
            tableMove = entry.move;
            if (entry.depth >= depth && bestMove == nullptr) {
                const int s = fromTable(entry.score, ply);
                if (entry.bound == Exact || (entry.bound == Lower && s >= beta) ||
                    (entry.bound == Upper && s <= alpha))
                    return s;
            }
        }

        // A threat to block is the only move and costs no depth, so lines of
        // forcing moves are followed to their end.
        std::array<int, 25> moves; // only the first `count` are set
        int count = 0;
        int nextDepth = depth - 1;
        if (against) {
            moves[0] = std::countr_zero(against);
            count = 1;
            nextDepth = depth;
        } else {
            if (depth <= 0)
                return evaluate(mine, theirs);
            count = order(mine, theirs, empty, tableMove, ply, depth > 1, moves);
        }

        const int alphaIn = alpha;
        int best = std::numeric_limits<int>::min();
        int bestBit = moves[0];
        for (int i = 0; i < count; ++i) {
            const int bit = moves[static_cast<std::size_t>(i)];
            const std::uint64_t after = mine | std::uint64_t{1} << bit;
            int score = 0;
            if (i == 0) {
                score = -negamax(theirs, after, nextDepth, -beta, -alpha, ply + 1, nullptr);
            } else {
                // The first move is most often the best: the others only
                // have to be shown worse, on a null window.
                score = -negamax(theirs, after, nextDepth, -alpha - 1, -alpha, ply + 1, nullptr);
                if (score > alpha && score < beta && !stopped_)
                    score = -negamax(theirs, after, nextDepth, -beta, -alpha, ply + 1, nullptr);
            }
            if (stopped_)
                return 0;
            if (score > best) {
                best = score;
                bestBit = bit;
            }
            if (best > alpha)
                alpha = best;
            if (alpha >= beta) {
                if (count > 1 && killer_[static_cast<std::size_t>(ply)] != bit)
                    killer_[static_cast<std::size_t>(ply)] = bit;
                break;
            }
        }
        entry = {key, static_cast<std::int16_t>(toTable(best, ply)),
                 static_cast<std::int8_t>(depth),
                 best <= alphaIn ? Upper
                 : best >= beta  ? Lower
                                 : Exact,
                 static_cast<std::int8_t>(bestBit)};
        if (bestMove)
            *bestMove = bestBit;
        return best;
    }

    std::uint64_t nodes() const { return nodes_; }
    bool stopped() const { return stopped_; }

private:
    // The empty cells, best first: the table's move, this depth's last
    // cutoff, then by what a mark there does to the lines through it (those
    // it furthers and those of the other side it spoils).
    int order(std::uint64_t mine, std::uint64_t theirs, std::uint64_t empty, int tableMove, int ply,
              bool byLines, std::array<int, 25>& moves) const {
        constexpr std::array<int, 4> worth{1, 4, 16, 64};
        // Just above the leaves the lines cost more than the order saves:
        // there the cells go by how many lines run through them.
        std::array<int, 30> value = linesThrough;
        for (std::size_t i = 0; i < lines.size() && byLines; ++i) {
            const std::uint64_t m = lines[i] & mine;
            const std::uint64_t t = lines[i] & theirs;
            int w = 0;
            if (!t)
                w += worth[static_cast<std::size_t>(bitCount(m))];
            if (!m)
                w += worth[static_cast<std::size_t>(bitCount(t))];
            for (const int bit : lineCells[i])
                value[static_cast<std::size_t>(bit)] += w;
        }
        const int killer = killer_[static_cast<std::size_t>(ply)];
        std::array<int, 25> keys; // only the first `count` are set
        int count = 0;
        for (std::uint64_t e = empty; e; e &= e - 1) {
            const int bit = std::countr_zero(e);
            const int key = bit == tableMove ? 1 << 30
                            : bit == killer  ? 1 << 29
                                             : value[static_cast<std::size_t>(bit)] * 16 +
                                                  tieBreak_[static_cast<std::size_t>(bit)];
            int i = count++;
            for (; i > 0 && keys[static_cast<std::size_t>(i - 1)] < key; --i) {
                moves[static_cast<std::size_t>(i)] = moves[static_cast<std::size_t>(i - 1)];
                keys[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i - 1)];
            }
            moves[static_cast<std::size_t>(i)] = bit;
            keys[static_cast<std::size_t>(i)] = key;
        }
        return count;
    }

    std::vector<Entry> table_;
    std::uint64_t budget_;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    std::array<int, 30> tieBreak_{};
    std::array<int, 64> killer_{};
};

int pick(const std::vector<int>& cells, RandomSource& random) {
    return cells[static_cast<std::size_t>(random.randomBetween(0, static_cast<int>(cells.size())))];
}

std::vector<int> cellsOf(std::uint64_t bits) {
    std::vector<int> cells;
    for (; bits; bits &= bits - 1)
        cells.push_back(cellOf(std::countr_zero(bits)));
    return cells;
}

} // namespace

Tateti3Result tateti3Search(const Tateti3Board& b, std::uint64_t budget, int maxDepth,
                            std::uint64_t seed) {
    const std::uint64_t mine = spread(b.of(b.side()));
    const std::uint64_t theirs = spread(b.of(3 - b.side()));
    const std::uint64_t empty = board & ~(mine | theirs);
    if (const std::uint64_t wins = threats(mine, empty))
        return {cellOf(std::countr_zero(wins)), tateti3Won - 1, 1, 0};
    Tateti3Result result{cellOf(std::countr_zero(empty)), 0, 0, 0};
    if (const std::uint64_t against = threats(theirs, empty)) {
        // The block is the only move that does not lose at once; with two
        // threats it loses all the same, but makes them see the other one.
        result.cell = cellOf(std::countr_zero(against));
        if (against & (against - 1))
            result.score = -(tateti3Won - 2);
        return result;
    }
    if (!hasLine(board & ~theirs) && !hasLine(board & ~mine))
        return result; // no line left for anyone: every cell draws

    Searcher searcher(budget, seed);
    const int empties = bitCount(empty);
    for (int depth = 1; depth <= std::min(maxDepth, empties); ++depth) {
        int bit = -1;
        const int score = searcher.negamax(mine, theirs, depth, -tateti3Won, tateti3Won, 0, &bit);
        if (searcher.stopped())
            break;
        result = {cellOf(bit), score, depth, searcher.nodes()};
        if (score > tateti3Forced || score < -tateti3Forced)
            break; // a forced result: deeper only finds the same
    }
    result.nodes = searcher.nodes();
    return result;
}

int tateti3Choice(const Tateti3Board& b, Level level, std::uint64_t seed) {
    RandomSource random(seed);
    if (level == Level::Facil) {
        // A line it can close it closes; otherwise any cell.
        const std::uint64_t mine = spread(b.of(b.side()));
        const std::uint64_t empty = board & ~(mine | spread(b.of(3 - b.side())));
        if (const std::uint64_t wins = threats(mine, empty))
            return pick(cellsOf(wins), random);
        return pick(cellsOf(empty), random);
    }
    if (level == Level::Normal)
        return tateti3Search(b, std::numeric_limits<std::uint64_t>::max(), 2, random.next()).cell;
    return tateti3Search(b, tateti3DificilNodes, 64, random.next()).cell;
}

std::unique_ptr<Engine> makeTateti5Engine() {
    const auto choose = [](const Tateti3Board& b, Level level, std::uint64_t seed) {
        return tateti3Choice(b, level, seed);
    };
    return std::make_unique<MarksEngine<Tateti3, Tateti3Board, decltype(choose)>>(
        tateti3LineMasks, &Tateti3::Ganaste2, &Tateti3::Ganaste, choose);
}

} // namespace quince
