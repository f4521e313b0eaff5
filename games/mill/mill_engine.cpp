#include "games/mill/mill_engine.hpp"

#include "games/mill/engines.hpp"
#include "games/mill/mill_board.hpp"
#include "games/mill/mill_game.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace quince {
namespace {

constexpr std::uint32_t bit(int point) {
    return std::uint32_t{1} << point;
}

// The board's lines and neighbours as masks, read once from the game's own
// tables so that the two can never disagree.
struct Tables {
    std::array<std::uint32_t, millLines.size()> line{};
    // The two lines through each point, and the two other points of each.
    std::array<std::array<std::uint32_t, 2>, millPoints> lineOf{};
    std::array<std::array<std::uint32_t, 2>, millPoints> others{};
    std::array<std::uint32_t, millPoints> adjacent{};
};

constexpr Tables tables = [] {
    Tables t;
    std::array<int, millPoints> found{};
    for (std::size_t k = 0; k < millLines.size(); ++k) {
        for (const std::int32_t p : millLines[k])
            t.line[k] |= bit(p);
        for (const std::int32_t p : millLines[k]) {
            const auto at = static_cast<std::size_t>(p);
            const auto j = static_cast<std::size_t>(found[at]++);
            t.lineOf[at][j] = t.line[k];
            t.others[at][j] = t.line[k] & ~bit(p);
        }
    }
    for (std::size_t k = 0; k < millPoints; ++k) {
        for (const std::int32_t q : millNeighbours[k]) {
            if (q != noPoint)
                t.adjacent[k] |= bit(q);
        }
    }
    return t;
}();

// Visits the points of a mask, lowest first.
template <class F> void forEachPoint(std::uint32_t mask, F&& f) {
    while (mask) {
        f(std::countr_zero(mask));
        mask &= mask - 1;
    }
}

// Whether `mine`, the part of a line that one side holds, is two of its three.
constexpr bool twoOfThree(std::uint32_t mine, std::uint32_t line) {
    return mine != line && (mine & (mine - 1)) != 0;
}

// The empty points that would close a line for `own`.
std::uint32_t closingPoints(std::uint32_t own, std::uint32_t empty) {
    std::uint32_t points = 0;
    for (const std::uint32_t line : tables.line) {
        const std::uint32_t mine = own & line;
        if (twoOfThree(mine, line) && (line & empty))
            points |= line & empty;
    }
    return points;
}

// Appends the whole turns of the side to move; gives the new end.
MillMove* generate(const MillPosition& p, MillVariant variant, MillMove* out) {
    const int s = p.side;
    const std::uint32_t own = p.men[s], opp = p.men[1 - s], empty = p.empty();
    const auto add = [&](int from, int to, std::uint32_t ownAfter) {
        const auto f = static_cast<std::int8_t>(from), t = static_cast<std::int8_t>(to);
        // Any piece of the other side may go, also one standing in a mill.
        if (opp && millCloses(to, ownAfter))
            forEachPoint(opp, [&](int k) { *out++ = {f, t, static_cast<std::int8_t>(k)}; });
        else
            *out++ = {f, t, -1};
    };
    if (p.hand[s] > 0) {
        forEachPoint(empty, [&](int to) { add(-1, to, own | bit(to)); });
    } else if (p.flies(variant, s)) {
        forEachPoint(own, [&](int from) {
            forEachPoint(empty, [&](int to) { add(from, to, (own & ~bit(from)) | bit(to)); });
        });
    } else {
        forEachPoint(own, [&](int from) {
            forEachPoint(tables.adjacent[static_cast<std::size_t>(from)] & empty,
                         [&](int to) { add(from, to, (own & ~bit(from)) | bit(to)); });
        });
    }
    return out;
}

// 0 <= n < bound, from the computer's own random source.
std::size_t below(RandomSource& draw, std::size_t bound) {
    return static_cast<std::size_t>(draw.randomBetween(0, static_cast<std::int32_t>(bound)));
}

// ---------------------------------------------------------------- the search

constexpr int winScore = 30000;
constexpr int maxPly = 48;
constexpr int infinity = std::numeric_limits<int>::max() / 2;
// How many moves of a node are picked best first before the rest are sorted.
constexpr std::size_t picked = 3;
// History counts stay below the ranks of mills, blocks and killers.
constexpr int historyCap = (1 << 20) - 1;
// Scores this far from a win are wins found by the search, counted in plies.
constexpr int decided = winScore - 1000;

enum class Bound : std::uint8_t { None, Exact, Lower, Upper };

struct Entry {
    std::uint64_t key = ~std::uint64_t{0};
    std::int16_t score = 0;
    std::int8_t depth = 0;
    Bound bound = Bound::None;
    MillMove move;
};

bool sameMove(const MillMove& a, const MillMove& b) {
    return a.from == b.from && a.to == b.to && a.take == b.take;
}

// The position's value for the side to move, in hundredths of a piece.
class Evaluation {
public:
    explicit Evaluation(MillVariant variant) : variant_(variant) {}

    int operator()(const MillPosition& p) const {
        const std::uint32_t empty = p.empty();
        std::array<Features, 2> f{};
        for (int s = 0; s < 2; ++s)
            f[static_cast<std::size_t>(s)] = features(p, s, empty);
        const Features& me = f[static_cast<std::size_t>(p.side)];
        const Features& them = f[static_cast<std::size_t>(1 - p.side)];

        int score = 100 * (me.material - them.material);
        score += 6 * (me.mills - them.mills);
        score += 10 * (millCount(me.points) - millCount(them.points));
        // A mill the side to move can close now is nearly a piece; the other
        // side's can be blocked if there is one, but not two at once.
        if (me.threats > 0)
            score += 70;
        if (them.threats >= 2)
            score -= 60;
        else if (them.threats == 1)
            score -= 20;
        score += 3 * (me.mobility - them.mobility);
        return score;
    }

    // The empty points where the other side of `p` would close a mill.
    static std::uint32_t blocks(const MillPosition& p) {
        return closingPoints(p.men[static_cast<std::size_t>(1 - p.side)], p.empty());
    }

private:
    struct Features {
        int material = 0;
        int mills = 0;
        std::uint32_t points = 0; // empty points that close one of its lines
        int threats = 0;          // of those, the ones it can reach on its turn
        int mobility = 0;         // steps to an empty neighbour, in the classic game
    };

    Features features(const MillPosition& p, int s, std::uint32_t empty) const {
        Features f;
        const std::uint32_t own = p.men[static_cast<std::size_t>(s)];
        f.material = millCount(own) + p.hand[static_cast<std::size_t>(s)];
        for (const std::uint32_t line : tables.line) {
            const std::uint32_t mine = own & line;
            if (mine == line)
                ++f.mills;
            else if (twoOfThree(mine, line) && (line & empty))
                f.points |= line & empty;
        }
        const bool free = p.hand[static_cast<std::size_t>(s)] > 0 || p.flies(variant_, s);
        if (free) {
            f.threats = millCount(f.points);
        } else {
            // A step closes the line only with a piece from off the line.
            forEachPoint(f.points, [&](int q) {
                const auto at = static_cast<std::size_t>(q);
                for (std::size_t j = 0; j < 2; ++j) {
                    if ((own & tables.others[at][j]) == tables.others[at][j] &&
                        (tables.adjacent[at] & own & ~tables.lineOf[at][j])) {
                        ++f.threats;
                        break;
                    }
                }
            });
        }
        if (variant_ == MillVariant::Classic) {
            forEachPoint(own, [&](int k) {
                f.mobility += millCount(tables.adjacent[static_cast<std::size_t>(k)] & empty);
            });
        }
        return f;
    }

    MillVariant variant_;
};

class Searcher {
public:
    Searcher(MillVariant variant, std::uint64_t budget, int tableBits)
        : variant_(variant), evaluate_(variant), budget_(budget),
          table_(std::size_t{1} << tableBits), mask_((std::uint64_t{1} << tableBits) - 1),
          moves_(static_cast<std::size_t>(maxPly + 1) * millMaxMoves),
          order_(static_cast<std::size_t>(maxPly + 1) * millMaxMoves) {}

    std::uint64_t nodes() const { return nodes_; }
    bool stopped() const { return stopped_; }

    // Negamax with alpha-beta over whole turns, from the side to move.
    int search(const MillPosition& p, int depth, int alpha, int beta, int ply) {
        if (++nodes_ > budget_ || searchStopped(nodes_)) {
            stopped_ = true;
            return 0;
        }
        if (const int w = p.winner())
            return w == p.side + 1 ? winScore - ply : -(winScore - ply);
        if (depth <= 0 || ply >= maxPly)
            return evaluate_(p);

        const std::uint64_t key = p.key();
        Entry& entry = table_[static_cast<std::size_t>(mix(key) & mask_)];
        MillMove hinted;
        if (entry.key == key) {
            hinted = entry.move;
            if (entry.depth >= depth) {
                const int s = fromTable(entry.score, ply);
                if (entry.bound == Bound::Exact || (entry.bound == Bound::Lower && s >= beta) ||
                    (entry.bound == Bound::Upper && s <= alpha))
                    return s;
            }
        }

        MillMove* first = &moves_[static_cast<std::size_t>(ply) * millMaxMoves];
        const MillMove* last = generate(p, variant_, first);
        const auto n = static_cast<std::size_t>(last - first);
        // A blocked side has no rule that ends the round: it stays as it is.
        if (n == 0)
            return 0;
        std::uint64_t* order = &order_[static_cast<std::size_t>(ply) * millMaxMoves];
        rankMoves(p, first, n, hinted, ply, order);

        const int alphaIn = alpha;
        int best = -infinity;
        MillMove bestMove = first[0];
        for (std::size_t i = 0; i < n; ++i) {
            // Cutoffs mostly come from the first few: those are picked one by
            // one, and the rest sorted only when the node gets that far.
            if (i < picked) {
                std::swap(order[i], *std::max_element(order + i, order + n));
            } else if (i == picked) {
                std::sort(order + i, order + n, std::greater<>());
            }
            const MillMove& move = first[order[i] & 0xffff];
            MillPosition child = p;
            child.play(move);
            // The first move sets the score; the others only have to be shown
            // no better, on a null window, unless they are.
            int v = 0;
            if (i == 0) {
                v = -search(child, depth - 1, -beta, -alpha, ply + 1);
            } else {
                v = -search(child, depth - 1, -alpha - 1, -alpha, ply + 1);
                if (v > alpha && v < beta && !stopped_)
                    v = -search(child, depth - 1, -beta, -alpha, ply + 1);
            }
            if (stopped_)
                return 0;
            if (v > best) {
                best = v;
                bestMove = move;
            }
            if (v > alpha) {
                alpha = v;
                if (alpha >= beta) {
                    if (move.take < 0) {
                        int& h = history(p.side, move);
                        h = std::min(h + depth * depth, historyCap);
                        auto& k = killers_[static_cast<std::size_t>(ply)];
                        if (!sameMove(k[0], move)) {
                            k[1] = k[0];
                            k[0] = move;
                        }
                    }
                    break;
                }
            }
        }
        entry.key = key;
        entry.depth = static_cast<std::int8_t>(depth);
        entry.score = static_cast<std::int16_t>(toTable(best, ply));
        entry.bound = best <= alphaIn ? Bound::Upper : best >= beta ? Bound::Lower : Bound::Exact;
        entry.move = bestMove;
        return best;
    }

private:
    static std::uint64_t mix(std::uint64_t k) {
        k ^= k >> 31;
        k *= 0x7fb5d329728ea185ull;
        k ^= k >> 27;
        k *= 0x81dadef4bc2dd44dull;
        return k ^ (k >> 33);
    }
    // Wins are kept in the table as counted from the position, not the root.
    static int toTable(int s, int ply) {
        return s > decided ? s + ply : s < -decided ? s - ply : s;
    }
    static int fromTable(int s, int ply) {
        return s > decided ? s - ply : s < -decided ? s + ply : s;
    }

    int& history(int side, const MillMove& m) {
        return history_[static_cast<std::size_t>(side)]
                       [static_cast<std::size_t>((m.from + 1) * 24 + m.to)];
    }

    // The move from the table first, then mills (taking pieces that stand two
    // in a line first), then blocks of the other side's mills, then what has
    // cut off before.
    // Each move's rank above its index, so that sorting the numbers sorts the moves.
    void rankMoves(const MillPosition& p, const MillMove* moves, std::size_t n,
                   const MillMove& hinted, int ply, std::uint64_t* order) {
        const std::uint32_t blocks = Evaluation::blocks(p);
        const std::uint32_t theirTwos =
            twos(p.men[static_cast<std::size_t>(1 - p.side)], p.empty());
        const auto& killers = killers_[static_cast<std::size_t>(ply)];
        for (std::size_t i = 0; i < n; ++i) {
            const MillMove& m = moves[i];
            int r = history(p.side, m);
            if (sameMove(m, killers[0]) || sameMove(m, killers[1]))
                r += 1 << 21;
            if (m.take >= 0)
                r += 1 << 24 | ((theirTwos & bit(m.take)) ? 1 << 22 : 0);
            if (blocks & bit(m.to))
                r += 1 << 23;
            if (sameMove(m, hinted))
                r = std::numeric_limits<int>::max();
            order[i] = std::uint64_t{static_cast<std::uint32_t>(r) ^ 0x80000000u} << 32 | i;
        }
    }

    // The pieces of `own` that stand two in a line with its third point empty.
    static std::uint32_t twos(std::uint32_t own, std::uint32_t empty) {
        std::uint32_t pieces = 0;
        for (const std::uint32_t line : tables.line) {
            if (twoOfThree(own & line, line) && (line & empty))
                pieces |= own & line;
        }
        return pieces;
    }

    MillVariant variant_;
    Evaluation evaluate_;
    std::uint64_t budget_;
    std::uint64_t nodes_ = 0;
    bool stopped_ = false;
    std::vector<Entry> table_;
    std::uint64_t mask_;
    std::vector<MillMove> moves_;
    std::vector<std::uint64_t> order_;
    std::array<std::array<int, 25 * 24>, 2> history_{};
    // Quiet moves that cut off at each ply, tried early at the next node there.
    std::array<std::array<MillMove, 2>, maxPly + 1> killers_{};
};

// ---------------------------------------------------------------- choosing

// One answer at the root: the turn it stands for, the press that makes it
// now, and the position after it.
struct Choice {
    int press;
    bool mill;
    MillPosition after;
};

std::vector<Choice> choicesOf(const MillTurn& turn, MillVariant variant) {
    std::vector<Choice> choices;
    const MillPosition& p = turn.position;
    switch (turn.stage) {
    case MillStage::Over:
        break;
    case MillStage::Remove:
        forEachPoint(p.men[static_cast<std::size_t>(1 - p.side)], [&](int k) {
            MillPosition after = p;
            after.men[static_cast<std::size_t>(1 - p.side)] &= ~bit(k);
            after.side = 1 - p.side;
            choices.push_back({k, false, after});
        });
        break;
    case MillStage::Place:
    case MillStage::Select:
    case MillStage::Destination: {
        std::vector<MillMove> moves;
        millMoves(p, variant, moves);
        for (const MillMove& m : moves) {
            if (turn.stage == MillStage::Destination && m.from != turn.selected)
                continue;
            MillPosition after = p;
            after.play(m);
            const int press = turn.stage == MillStage::Select ? m.from : m.to;
            choices.push_back({press, m.take >= 0, after});
        }
        break;
    }
    }
    return choices;
}

// A point pressed by some choice in `pick`, each point as likely as any other
// however many turns go through it.
template <class Pick>
std::optional<int> anyPress(const std::vector<Choice>& choices, RandomSource& draw, Pick pick) {
    std::uint32_t points = 0;
    for (const Choice& c : choices) {
        if (pick(c))
            points |= bit(c.press);
    }
    if (!points)
        return std::nullopt;
    auto k = below(draw, static_cast<std::size_t>(millCount(points)));
    int chosen = -1;
    forEachPoint(points, [&](int q) {
        if (k-- == 0)
            chosen = q;
    });
    return chosen;
}

// Fácil: a win when one is there, a mill half the time, else any press.
std::optional<int> chooseFacil(const MillTurn& turn, const std::vector<Choice>& choices,
                               RandomSource& draw) {
    const int mover = turn.position.side + 1;
    if (auto win =
            anyPress(choices, draw, [&](const Choice& c) { return c.after.winner() == mover; }))
        return win;
    // Once it has picked a piece that can close a mill, it closes it.
    if (turn.stage == MillStage::Destination || below(draw, 2) == 0) {
        if (auto mill = anyPress(choices, draw, [](const Choice& c) { return c.mill; }))
            return mill;
    }
    return anyPress(choices, draw, [](const Choice&) { return true; });
}

// Normal: every answer looked at two turns deep (its own and the reply), and
// the best taken after a little noise, so that it misjudges close calls.
std::optional<int> chooseNormal(const std::vector<Choice>& choices, MillVariant variant,
                                RandomSource& draw, MillSearchStats* stats) {
    Searcher searcher(variant, 400000, 14);
    int best = -infinity;
    std::optional<int> press;
    for (const Choice& c : choices) {
        const int v = -searcher.search(c.after, 1, -infinity, infinity, 1);
        const int noisy = std::abs(v) > decided ? v : v + static_cast<int>(below(draw, 40));
        if (noisy > best) {
            best = noisy;
            press = c.press;
        }
    }
    if (stats)
        *stats = {searcher.nodes(), 2};
    return press;
}

// About 8 ms on a desktop, with room to spare in a browser: twice the nodes
// win more often between Difícil and itself, but not by much.
constexpr std::uint64_t dificilNodes = 80000;

// Difícil: iterative deepening within a budget of nodes, the answers of the
// last depth tried best first at the next.
std::optional<int> chooseDificil(std::vector<Choice> choices, MillVariant variant,
                                 MillSearchStats* stats) {
    Searcher searcher(variant, dificilNodes, 16);
    std::size_t chosen = 0;
    int depthDone = 0;
    for (int depth = 1; depth < maxPly && choices.size() > 1; ++depth) {
        int alpha = -infinity;
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const int v = -searcher.search(choices[i].after, depth - 1, -infinity, -alpha, 1);
            if (searcher.stopped())
                break;
            if (!best || v > alpha) {
                alpha = v;
                best = i;
            }
        }
        // An unfinished depth still counts for the answers it finished: the
        // last best was tried first, so one that beat it really is better.
        if (best)
            chosen = *best;
        if (searcher.stopped())
            break;
        depthDone = depth;
        std::rotate(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(chosen),
                    choices.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
        chosen = 0;
        if (std::abs(alpha) > decided)
            break;
    }
    if (stats)
        *stats = {searcher.nodes(), depthDone};
    return choices[chosen].press;
}

// ---------------------------------------------------------------- the engine

class MillEngine final : public Engine {
public:
    explicit MillEngine(MillVariant variant) : variant_(variant) {}

    int toMove(const Game& game) const override {
        const auto turn = turnOf(game);
        return turn ? turn->presser() : 0;
    }

    // The points still pick and put back a piece after the end.
    bool restsWhenOver(const Game&, std::string_view) const override { return false; }

    bool isMove(std::string_view operation) const override {
        return std::any_of(MillGame::pointOperations.begin(), MillGame::pointOperations.end(),
                           [&](const auto& op) { return op.name == operation; });
    }

    Outcome outcome(const Game& game) const override {
        const auto turn = turnOf(game);
        if (!turn || turn->stage != MillStage::Over)
            return {};
        return {true, turn->winner};
    }

    // The winner's mill that closed the game: of its mills on the board, the
    // one that has counted (a mill that has counted stays so until broken).
    // Where more than one stand, the state does not say which came last, and
    // none is drawn rather than the wrong one.
    std::vector<const DisplayObject*> winningMarks(const Game& game) const override {
        const auto* mill = dynamic_cast<const MillGame*>(&game);
        const int winner = mill ? outcome(game).winner : 0;
        if (winner != 1 && winner != 2)
            return {};
        const auto& estado = std::get<0>(mill->state());
        const auto& avil = std::get<1>(mill->state());
        const auto& pieces = winner == 1 ? mill->fRojo : mill->fVerde;
        std::vector<const DisplayObject*> found;
        for (std::size_t k = 0; k < millLines.size(); ++k) {
            const auto& line = millLines[k];
            const bool whole = std::all_of(line.begin(), line.end(), [&](auto point) {
                return estado[static_cast<std::size_t>(point)] == winner;
            });
            if (!whole || avil[k] != 0)
                continue;
            if (!found.empty())
                return {};
            for (const auto point : line)
                found.push_back(pieces[static_cast<std::size_t>(point)]);
        }
        return found;
    }

    Search plan(const Game& game, Level level, std::uint64_t seed) const override {
        const auto turn = turnOf(game);
        return [turn, variant = variant_, level, seed]() -> std::optional<std::string> {
            if (!turn)
                return std::nullopt;
            const auto point = millChoose(*turn, variant, level, seed);
            if (!point)
                return std::nullopt;
            return std::string(MillGame::pointOperations[static_cast<std::size_t>(*point)].name);
        };
    }

private:
    static std::optional<MillTurn> turnOf(const Game& game) {
        const auto* mill = dynamic_cast<const MillGame*>(&game);
        return mill ? millTurnOf(*mill) : std::nullopt;
    }

    MillVariant variant_;
};

} // namespace

// ---------------------------------------------------------------- the board

bool millCloses(int to, std::uint32_t own) {
    const auto& others = tables.others[static_cast<std::size_t>(to)];
    return (own & others[0]) == others[0] || (own & others[1]) == others[1];
}

void MillPosition::play(const MillMove& move) {
    auto& own = men[static_cast<std::size_t>(side)];
    if (move.from >= 0)
        own &= ~bit(move.from);
    else
        --hand[static_cast<std::size_t>(side)];
    own |= bit(move.to);
    if (move.take >= 0)
        men[static_cast<std::size_t>(1 - side)] &= ~bit(move.take);
    side = 1 - side;
}

void millMoves(const MillPosition& position, MillVariant variant, std::vector<MillMove>& out) {
    const std::size_t start = out.size();
    out.resize(start + millMaxMoves);
    const MillMove* end = generate(position, variant, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::uint32_t MillTurn::presses(MillVariant variant) const {
    const MillPosition& p = position;
    const std::uint32_t own = p.men[static_cast<std::size_t>(p.side)];
    switch (stage) {
    case MillStage::Over:
        return 0;
    case MillStage::Place:
        return p.empty();
    case MillStage::Select: {
        if (p.flies(variant, p.side))
            return own;
        std::uint32_t movable = 0;
        forEachPoint(own, [&](int k) {
            if (tables.adjacent[static_cast<std::size_t>(k)] & p.empty())
                movable |= bit(k);
        });
        return movable;
    }
    case MillStage::Destination:
        return p.flies(variant, p.side)
                   ? p.empty()
                   : tables.adjacent[static_cast<std::size_t>(selected)] & p.empty();
    case MillStage::Remove:
        return p.men[static_cast<std::size_t>(1 - p.side)];
    }
    return 0;
}

void MillTurn::press(MillVariant, int point) {
    MillPosition& p = position;
    auto& own = p.men[static_cast<std::size_t>(p.side)];
    const auto arrive = [&] {
        stage = millCloses(point, own) ? MillStage::Remove : MillStage::Place;
        if (stage == MillStage::Place)
            p.side = 1 - p.side;
    };
    switch (stage) {
    case MillStage::Over:
        return;
    case MillStage::Place:
        own |= bit(point);
        --p.hand[static_cast<std::size_t>(p.side)];
        arrive();
        break;
    case MillStage::Select:
        stage = MillStage::Destination;
        selected = point;
        return;
    case MillStage::Destination:
        own = (own & ~bit(selected)) | bit(point);
        selected = -1;
        arrive();
        break;
    case MillStage::Remove:
        p.men[static_cast<std::size_t>(1 - p.side)] &= ~bit(point);
        p.side = 1 - p.side;
        stage = MillStage::Place;
        break;
    }
    if (stage == MillStage::Place && !p.placing())
        stage = MillStage::Select;
    if (const int w = p.winner()) {
        stage = MillStage::Over;
        winner = w;
    }
}

std::optional<MillTurn> millTurnOf(const MillGame& game) {
    [[maybe_unused]] const auto [estado, avil, turno, e, ifichasRojas, ifichasVerdes, parte,
                                 contVerde, contRojo, max, eviejo, b, t] = game.state();
    if (turno != 1 && turno != 2)
        return std::nullopt;
    MillTurn turn;
    MillPosition& p = turn.position;
    for (std::size_t k = 0; k < millPoints; ++k) {
        if (estado[k] == 1 || estado[k] == 2)
            p.men[static_cast<std::size_t>(estado[k] - 1)] |= bit(static_cast<int>(k));
    }
    p.hand = {static_cast<std::int8_t>(std::clamp(millPiecesEach - contRojo, 0, millPiecesEach)),
              static_cast<std::int8_t>(std::clamp(millPiecesEach - contVerde, 0, millPiecesEach))};
    // While a removal is pending the turn has already passed to the side
    // that loses the piece; the press is the other side's.
    p.side = e == 1 ? 2 - turno : turno - 1;
    if (e == 1)
        turn.stage = MillStage::Remove;
    else if (parte == 1)
        turn.stage = MillStage::Place;
    else if (max == 2 && eviejo >= 0 && eviejo < static_cast<int>(millPoints)) {
        turn.stage = MillStage::Destination;
        turn.selected = eviejo;
    } else
        turn.stage = MillStage::Select;

    if (b == 1) {
        // The banner shown is the result, whatever was pressed after it.
        turn.stage = MillStage::Over;
        turn.selected = -1;
        turn.winner = game.ganoRojo && game.ganoRojo->shown() ? 1 : 2;
    } else if (const int w = p.winner()) {
        // The next refresh shows it.
        turn.stage = MillStage::Over;
        turn.selected = -1;
        turn.winner = w;
    }
    return turn;
}

std::optional<int> millChoose(const MillTurn& turn, MillVariant variant, Level level,
                              std::uint64_t seed, MillSearchStats* stats) {
    std::vector<Choice> choices = choicesOf(turn, variant);
    if (choices.empty())
        return std::nullopt;
    RandomSource draw(seed);
    // Ties go to whichever the seed puts first.
    for (std::size_t i = choices.size(); i > 1; --i)
        std::swap(choices[i - 1], choices[below(draw, i)]);
    switch (level) {
    case Level::Facil:
        return chooseFacil(turn, choices, draw);
    case Level::Normal:
        return chooseNormal(choices, variant, draw, stats);
    case Level::Person:
    case Level::Dificil:
        break;
    }
    return chooseDificil(std::move(choices), variant, stats);
}

std::unique_ptr<Engine> makeMillEngine(MillVariant variant) {
    return std::make_unique<MillEngine>(variant);
}

std::unique_ptr<Engine> makeMolinoOriEngine() {
    return makeMillEngine(MillVariant::Classic);
}

std::unique_ptr<Engine> makeMolinoEngine() {
    return makeMillEngine(MillVariant::Flying);
}

} // namespace quince
