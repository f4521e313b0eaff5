#include "games/claiming/papa_engine.hpp"

#include "games/claiming/engines.hpp"
#include "games/claiming/papa.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>
#include <memory>

namespace quince {
namespace {

constexpr std::uint64_t bit(int line) {
    return std::uint64_t{1} << line;
}

int lowest(std::uint64_t m) {
    return std::countr_zero(m);
}

// The computer's own draws: splitmix64 from the seed it is given.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // True `num` times in `den`.
    bool chance(unsigned num, unsigned den) { return next() % den < num; }

private:
    std::uint64_t state_;
};

const PapaGeometry geometry = [] {
    PapaGeometry g{};
    for (auto& boxes : g.boxesOf)
        boxes = {-1, -1};
    for (std::size_t d = 0; d < boxSides.size(); ++d) {
        const BoxSides& s = boxSides[d];
        for (const int line :
             {s.horizontal[0], s.horizontal[1], s.vertical[0] + 30, s.vertical[1] + 30}) {
            g.sidesOf[d] |= bit(line);
            auto& boxes = g.boxesOf[static_cast<std::size_t>(line)];
            boxes[boxes[0] < 0 ? 0 : 1] = static_cast<std::int8_t>(d);
        }
    }
    return g;
}();

constexpr std::uint64_t allLines = (std::uint64_t{1} << papaLineCount) - 1;

// The box on the other side of `line` from box d, or -1 for the edge.
int across(int line, int d) {
    const auto& boxes = geometry.boxesOf[static_cast<std::size_t>(line)];
    return boxes[0] == d ? boxes[1] : boxes[0];
}

// A line that gives nothing away: neither of its boxes would then have three
// sides drawn.
bool safe(const PapaBoard& board, int line) {
    for (const int d : geometry.boxesOf[static_cast<std::size_t>(line)]) {
        if (d >= 0 && board.sides[static_cast<std::size_t>(d)] >= 2)
            return false;
    }
    return true;
}

int closes(const PapaBoard& board, int line) {
    int n = 0;
    for (const int d : geometry.boxesOf[static_cast<std::size_t>(line)]) {
        if (d >= 0 && board.sides[static_cast<std::size_t>(d)] == 3)
            ++n;
    }
    return n;
}

// The missing side of a box with three drawn.
int lastSide(const PapaBoard& board, int d) {
    return lowest(geometry.sidesOf[static_cast<std::size_t>(d)] & ~board.lines);
}

// A box that can be closed now, preferring one whose closing does not open the
// next box of a chain; -1 for none.
int takeable(const PapaBoard& board) {
    int found = -1;
    for (int d = 0; d < papaBoxCount; ++d) {
        if (board.sides[static_cast<std::size_t>(d)] != 3)
            continue;
        const int other = across(lastSide(board, d), d);
        if (other < 0 || board.sides[static_cast<std::size_t>(other)] != 2)
            return d;
        if (found < 0)
            found = d;
    }
    return found;
}

// How many boxes the side to move takes by closing every box it can, one after
// another, as a greedy player does; the board is left as it ends.
int takeAll(PapaBoard& board) {
    int taken = 0;
    for (int d = takeable(board); d >= 0; d = takeable(board))
        taken += board.play(lastSide(board, d));
    return taken;
}

// How many boxes drawing `line` hands to a greedy opponent.
int gives(const PapaBoard& board, int line) {
    PapaBoard after = board;
    after.play(line);
    return takeAll(after);
}

std::vector<int> undrawnLines(const PapaBoard& board, Draw& draw) {
    std::vector<int> lines;
    for (std::uint64_t m = board.undrawn(); m != 0; m &= m - 1)
        lines.push_back(lowest(m));
    // Ties go to whichever the seed puts first.
    for (std::size_t i = lines.size(); i > 1; --i)
        std::swap(lines[i - 1], lines[draw.below(i)]);
    return lines;
}

std::vector<int> safeLines(const PapaBoard& board, const std::vector<int>& lines) {
    std::vector<int> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](int l) { return safe(board, l); });
    return out;
}

// The line that hands the fewest boxes over; the first of equals.
int leastGift(const PapaBoard& board, const std::vector<int>& lines) {
    int best = lines.front();
    int bestGift = papaBoxCount + 1;
    for (const int l : lines) {
        const int g = gives(board, l);
        if (g < bestGift) {
            best = l;
            bestGift = g;
        }
    }
    return best;
}

int chooseFacil(const PapaBoard& board, const std::vector<int>& lines, Draw& draw) {
    if (const int d = takeable(board); d >= 0)
        return lastSide(board, d);
    // A child's eye: mostly a line that gives nothing, now and then any line.
    const std::vector<int> safeOnes = safeLines(board, lines);
    if (!safeOnes.empty() && draw.chance(2, 3))
        return safeOnes.front();
    return lines.front();
}

int chooseNormal(const PapaBoard& board, const std::vector<int>& lines) {
    if (const int d = takeable(board); d >= 0)
        return lastSide(board, d);
    const std::vector<int> safeOnes = safeLines(board, lines);
    if (!safeOnes.empty())
        return safeOnes.front();
    return leastGift(board, lines);
}

// With this many undrawn lines or fewer, or once every line gives something away,
// Difícil searches to the end; the budget keeps a rare hard position from
// taking long, and then the rules of thumb below decide.
constexpr int exactLines = 34;
constexpr std::uint64_t exactBudget = 300'000;

int chooseDificil(const PapaBoard& board, std::vector<int> lines, PapaSearchStats* stats) {
    // Lines that close a box first, then those that give nothing, then the
    // smaller gifts: the order in which the search meets its best lines early.
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) {
        const auto rank = [&](int l) { return closes(board, l) > 0 ? 0 : safe(board, l) ? 1 : 2; };
        return rank(a) < rank(b);
    });
    const std::vector<int> safeOnes = safeLines(board, lines);
    const int left = std::popcount(board.undrawn());
    if (left <= exactLines || safeOnes.empty()) {
        // A table as large as the search may fill, no larger: clearing it
        // costs more than the search itself near the end.
        PapaSolver solver(left > 28 ? 18 : 14);
        const auto best = solver.best(board, lines, exactBudget);
        if (stats)
            stats->nodes += solver.nodes();
        if (best) {
            if (stats)
                stats->exact = true;
            return best->line;
        }
    }
    if (const int d = takeable(board); d >= 0)
        return lastSide(board, d);
    if (!safeOnes.empty())
        return safeOnes.front();
    return leastGift(board, lines);
}

class PapaEngine final : public Engine {
public:
    int toMove(const Game& game) const override {
        const auto* papa = dynamic_cast<const Papa*>(&game);
        if (!papa)
            return 0;
        const PapaBoard board = papaBoardOf(*papa);
        return board.over() ? 0 : board.side;
    }

    bool isMove(std::string_view operation) const override {
        return papaLineOf(operation).has_value();
    }

    Outcome outcome(const Game& game) const override {
        const auto* papa = dynamic_cast<const Papa*>(&game);
        if (!papa)
            return {};
        const PapaBoard board = papaBoardOf(*papa);
        return {board.over(), board.winner()};
    }

    Search plan(const Game& game, Level level, std::uint64_t seed) const override {
        const auto* papa = dynamic_cast<const Papa*>(&game);
        if (!papa)
            return [] { return std::optional<std::string>{}; };
        return [board = papaBoardOf(*papa), level, seed]() -> std::optional<std::string> {
            const std::optional<int> line = papaChoose(board, level, seed);
            if (!line)
                return std::nullopt;
            return papaOperation(*line);
        };
    }
};

} // namespace

const PapaGeometry& papaGeometry() {
    return geometry;
}

std::string papaOperation(int line) {
    return line < 30 ? "AHor" + std::to_string(line) : "AVer" + std::to_string(line - 30);
}

std::optional<int> papaLineOf(std::string_view operation) {
    int base = 0;
    if (operation.starts_with("AHor"))
        base = 0;
    else if (operation.starts_with("AVer"))
        base = 30;
    else
        return std::nullopt;
    const std::string_view digits = operation.substr(4);
    int k = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (error != std::errc{} || end != digits.data() + digits.size() || k < 0 || k >= 30 ||
        (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return base + k;
}

int PapaBoard::play(int line) {
    lines |= bit(line);
    int closed = 0;
    for (const int d : geometry.boxesOf[static_cast<std::size_t>(line)]) {
        if (d < 0)
            continue;
        const auto box = static_cast<std::size_t>(d);
        if (++sides[box] == 4) {
            owner[box] = static_cast<std::int8_t>(side);
            ++boxes[static_cast<std::size_t>(side)];
            ++closed;
        }
    }
    if (closed == 0)
        side = 3 - side;
    return closed;
}

PapaBoard papaBoardOf(const Papa& game) {
    [[maybe_unused]] const auto& [turno, estado, eVer, eHor, contAzul, contRojo, b, a] =
        game.state();
    PapaBoard board;
    for (int k = 0; k < 30; ++k) {
        if (eHor[static_cast<std::size_t>(k)] != 0)
            board.lines |= bit(k);
        if (eVer[static_cast<std::size_t>(k)] != 0)
            board.lines |= bit(30 + k);
    }
    for (std::size_t d = 0; d < papaBoxCount; ++d) {
        board.sides[d] = static_cast<std::int8_t>(std::popcount(board.lines & geometry.sidesOf[d]));
        const std::int32_t who = estado[d];
        board.owner[d] = static_cast<std::int8_t>(who == 1 || who == 2 ? who : 0);
        if (who == 1 || who == 2)
            ++board.boxes[static_cast<std::size_t>(who)];
    }
    board.side = turno == 2 ? 2 : 1;
    return board;
}

// ---------------------------------------------------------------- the solver

PapaSolver::PapaSolver(int tableBits)
    : table_(std::size_t{1} << tableBits), shift_(64 - tableBits) {}

void PapaSolver::load(const PapaBoard& board) {
    lines_ = board.lines;
    open_ = std::popcount(board.undrawn());
    sides_ = board.sides;
    two_ = 0;
    three_ = 0;
    for (std::size_t d = 0; d < papaBoxCount; ++d) {
        if (sides_[d] == 2)
            two_ |= std::uint32_t{1} << d;
        else if (sides_[d] == 3)
            three_ |= std::uint32_t{1} << d;
    }
    left_ = papaBoxCount - board.boxes[1] - board.boxes[2];
    nodes_ = 0;
    outOfBudget_ = false;
    if (++stamp_ == 0) {
        std::fill(table_.begin(), table_.end(), Entry{});
        stamp_ = 1;
    }
}

int PapaSolver::draw(int line) {
    lines_ |= bit(line);
    --open_;
    int closed = 0;
    for (const int d : geometry.boxesOf[static_cast<std::size_t>(line)]) {
        if (d < 0)
            continue;
        const int n = ++sides_[static_cast<std::size_t>(d)];
        const std::uint32_t b = std::uint32_t{1} << d;
        if (n == 2)
            two_ |= b;
        else if (n == 3) {
            two_ &= ~b;
            three_ |= b;
        } else if (n == 4) {
            three_ &= ~b;
            ++closed;
        }
    }
    left_ -= closed;
    return closed;
}

void PapaSolver::undraw(int line) {
    lines_ &= ~bit(line);
    ++open_;
    for (const int d : geometry.boxesOf[static_cast<std::size_t>(line)]) {
        if (d < 0)
            continue;
        const int n = sides_[static_cast<std::size_t>(d)]--;
        const std::uint32_t b = std::uint32_t{1} << d;
        if (n == 2)
            two_ &= ~b;
        else if (n == 3) {
            three_ &= ~b;
            two_ |= b;
        } else if (n == 4) {
            three_ |= b;
            ++left_;
        }
    }
}

int PapaSolver::tryLine(int line, int alpha, int beta) {
    const int c = draw(line);
    const int v = c > 0 ? c + negamax(alpha - c, beta - c) : -negamax(-beta, -alpha);
    undraw(line);
    return v;
}

PapaSolver::Entry* PapaSolver::find(std::uint64_t key) {
    const std::size_t i = slot(key);
    for (std::size_t j = i; j < i + 2; ++j) {
        if (table_[j].stamp == stamp_ && table_[j].key == key)
            return &table_[j];
    }
    return nullptr;
}

void PapaSolver::store(std::uint64_t key, int value, int alpha, int beta, int line) {
    Entry* e = find(key);
    if (!e) {
        const std::size_t i = slot(key);
        // Of the two places, the one from an older search, else the one with
        // fewer lines left to draw, whose value is cheaper to find again.
        Entry& x = table_[i];
        Entry& y = table_[i + 1];
        if (x.stamp != stamp_)
            e = &x;
        else if (y.stamp != stamp_)
            e = &y;
        else
            e = x.open <= y.open ? &x : &y;
        *e = Entry{};
        e->key = key;
        e->low = -papaBoxCount;
        e->high = papaBoxCount;
        e->open = static_cast<std::int8_t>(open_);
        e->stamp = stamp_;
    }
    if (value > alpha)
        e->line = static_cast<std::int8_t>(line);
    if (value <= alpha)
        e->high = static_cast<std::int8_t>(std::min<int>(e->high, value));
    else if (value >= beta)
        e->low = static_cast<std::int8_t>(std::max<int>(e->low, value));
    else
        e->low = e->high = static_cast<std::int8_t>(value);
}

int PapaSolver::negamax(int alpha, int beta) {
    if (left_ == 0)
        return 0;
    if (++nodes_ > budget_ || searchStopped(nodes_)) {
        outOfBudget_ = true;
        return 0;
    }
    if (alpha >= left_)
        return left_;
    if (beta <= -left_)
        return -left_;

    // A box whose closing opens no further box is taken at once. Where each
    // takeable box leads on into a chain, only taking it and the double deal
    // (drawing the far side of the next box, which leaves the pair to the
    // other player) are worth trying.
    std::uint64_t chainMoves = 0;
    for (std::uint32_t m = three_; m != 0; m &= m - 1) {
        const int d = std::countr_zero(m);
        const int s = lowest(geometry.sidesOf[static_cast<std::size_t>(d)] & ~lines_);
        const int other = across(s, d);
        if (other < 0 || sides_[static_cast<std::size_t>(other)] != 2) {
            const int c = draw(s);
            const int v = c + negamax(alpha - c, beta - c);
            undraw(s);
            return v;
        }
        chainMoves |= bit(s) | (geometry.sidesOf[static_cast<std::size_t>(other)] & ~lines_);
    }

    const std::uint64_t key = lines_;
    int first = -1;
    if (const Entry* e = find(key)) {
        first = e->line;
        if (e->low >= beta)
            return e->low;
        if (e->high <= alpha)
            return e->high;
        if (e->low == e->high)
            return e->low;
        alpha = std::max<int>(alpha, e->low);
        beta = std::min<int>(beta, e->high);
    }
    const int alpha0 = alpha;
    const int beta0 = beta;
    int best = -papaBoxCount - 1;
    int bestLine = -1;
    const auto visit = [&](int line) {
        const int v = tryLine(line, alpha, beta);
        if (v > best) {
            best = v;
            bestLine = line;
        }
        if (v > alpha)
            alpha = v;
        return alpha >= beta || outOfBudget_;
    };

    // The line that was best here before, first.
    std::uint64_t done = 0;
    bool cut = false;
    if (first >= 0 && (lines_ & bit(first)) == 0) {
        done = bit(first);
        cut = visit(first);
    }
    if (chainMoves != 0) {
        for (std::uint64_t m = chainMoves & ~done; m != 0 && !cut; m &= m - 1)
            cut = visit(lowest(m));
    } else {
        // Lines that give nothing away first, then those that give on one
        // side, then those that give on both.
        std::uint64_t once = 0;
        std::uint64_t twice = 0;
        for (std::uint32_t m = two_; m != 0; m &= m - 1) {
            const std::uint64_t s = geometry.sidesOf[static_cast<std::size_t>(std::countr_zero(m))];
            twice |= once & s;
            once |= s;
        }
        const std::uint64_t open = ~lines_ & allLines & ~done;
        for (const std::uint64_t group : {open & ~once, open & once & ~twice, open & twice}) {
            for (std::uint64_t m = group; m != 0 && !cut; m &= m - 1)
                cut = visit(lowest(m));
        }
    }
    if (!outOfBudget_)
        store(key, best, alpha0, beta0, bestLine);
    return best;
}

std::optional<int> PapaSolver::value(const PapaBoard& board, std::uint64_t budget) {
    load(board);
    budget_ = budget;
    const int v = negamax(-papaBoxCount, papaBoxCount);
    if (outOfBudget_)
        return std::nullopt;
    return v;
}

std::optional<PapaSolver::Best>
PapaSolver::best(const PapaBoard& board, const std::vector<int>& order, std::uint64_t budget) {
    load(board);
    budget_ = budget;
    if (left_ == 0)
        return std::nullopt;
    // The same cuts as inside the search: a free box is taken, and in a chain
    // only its next box and the double deal are tried.
    std::uint64_t moves = board.undrawn();
    for (int d = 0; d < papaBoxCount; ++d) {
        if (sides_[static_cast<std::size_t>(d)] != 3)
            continue;
        const int s = lowest(geometry.sidesOf[static_cast<std::size_t>(d)] & ~lines_);
        const int other = across(s, d);
        if (other < 0 || sides_[static_cast<std::size_t>(other)] != 2) {
            moves = bit(s);
            break;
        }
        if (moves == board.undrawn())
            moves = 0;
        moves |= bit(s) | (geometry.sidesOf[static_cast<std::size_t>(other)] & ~lines_);
    }
    std::optional<Best> best;
    for (const int line : order) {
        if ((moves & bit(line)) == 0)
            continue;
        int v = 0;
        if (!best) {
            v = tryLine(line, -papaBoxCount, papaBoxCount);
        } else {
            v = tryLine(line, best->value, best->value + 1);
            if (v > best->value)
                v = tryLine(line, best->value, papaBoxCount);
        }
        if (outOfBudget_)
            return std::nullopt;
        if (!best || v > best->value)
            best = Best{line, v};
    }
    return best;
}

// ---------------------------------------------------------------- choosing

std::optional<int> papaChoose(const PapaBoard& board, Level level, std::uint64_t seed,
                              PapaSearchStats* stats) {
    if (board.over() || board.undrawn() == 0)
        return std::nullopt;
    Draw draw(seed);
    std::vector<int> lines = undrawnLines(board, draw);
    switch (level) {
    case Level::Facil:
        return chooseFacil(board, lines, draw);
    case Level::Normal:
        return chooseNormal(board, lines);
    case Level::Person:
    case Level::Dificil:
        break;
    }
    return chooseDificil(board, std::move(lines), stats);
}

std::unique_ptr<Engine> makePapaEngine() {
    return std::make_unique<PapaEngine>();
}

} // namespace quince
