// The computer's players of the three line games, through the real scenes.
//   QUINCE_LONG_MATCHES=1 plays 200 games per pairing and prints the figures.

#include "engine_match.hpp"
#include "games/lines/en_linea.hpp"
#include "games/lines/en_linea_engine.hpp"
#include "games/lines/engines.hpp"
#include "games/lines/tateti.hpp"
#include "games/lines/tateti3.hpp"
#include "games/lines/tateti3_engine.hpp"
#include "games/lines/tateti_engine.hpp"
#include "shell/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace quince::testing {
namespace {

// A scene of one game and the game behind it.
template <class G> struct Table {
    explicit Table(std::string_view scene, std::int64_t wait = 0) : host(platform, sceneTable()) {
        platform.clock.wait(wait);
        host.load(scene);
        host.frame();
    }
    G& game() const { return dynamic_cast<G&>(*host.scene()->game()); }
    void press(std::string_view op) {
        ASSERT_EQ(host.press(op), Host::Press::Done) << op;
        host.frame();
        host.frame();
    }
    bool shows(std::string_view field) const {
        for (const auto& f : host.scene()->fields()) {
            if (f.name == field)
                return f.element->visible();
        }
        ADD_FAILURE() << "no field " << field;
        return false;
    }

    SimulatedPlatform platform;
    Host host;
};

// Every element's shown flag and the game's fields, to try a press and take it
// back.
struct Kept {
    std::vector<std::int32_t> row;
    std::vector<bool> shown;
};
void collect(DisplayObject& e, std::vector<DisplayObject*>& all) {
    all.push_back(&e);
    for (const auto& child : e.children())
        collect(*child, all);
}
Kept keep(Scene& scene) {
    std::vector<DisplayObject*> all;
    collect(scene.root(), all);
    Kept k{scene.gameState(), {}};
    for (const auto* e : all)
        k.shown.push_back(e->shown());
    return k;
}
void putBack(Scene& scene, const Kept& k) {
    std::vector<DisplayObject*> all;
    collect(scene.root(), all);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->setShown(k.shown[i]);
    ASSERT_TRUE(scene.setGameState(k.row));
}

// ---------------------------------------------------------------------------
// What the tests read of each game, in their own words, and the engine's board
// for it. `pieces` counts the marks or stones on the game's board; `turn` is
// the side the game will mark for next; `banner` the side whose banner shows.

// The two games of marks differ in their board, their names and which
// banner is whose.
template <class Game, class B, const auto& masks, int cells> struct MarksRig {
    using G = Game;
    using Board = B;
    static constexpr std::string_view newRound = "Siguiente";
    static constexpr int moves = cells;
    static Board empty(int side) { return Board(masks, side); }
    static std::optional<Board> read(const G& g) { return Board::fromGame(g, masks); }
    static bool legal(const Board& b, int k) { return b.canMark(k); }
    static void play(Board& b, int k) { b.mark(k); }
    // A press on a marked cell: one's own passes the turn, the other's does
    // nothing.
    static void refuse(Board& b, int k, const G&) {
        if (b.of(b.side()) >> k & 1)
            b.pass();
    }
    static bool same(const Board& a, const Board& b) {
        return a.circles() == b.circles() && a.crosses() == b.crosses() && a.side() == b.side();
    }
    static int pieces(const G& g) {
        const auto& [nCruz, nCirculo, turno] = g.state();
        int n = 0;
        for (int k = 0; k < cells; ++k)
            n += nCruz[static_cast<std::size_t>(k)] + nCirculo[static_cast<std::size_t>(k)];
        return n;
    }
    static int turn(const G& g) { return std::get<2>(g.state()); }
};

struct TatetiRig : MarksRig<Tateti, TatetiBoard, tatetiLineMasks, 9> {
    static constexpr std::string_view scene = "Tateti";
    static auto make() { return makeTatetiEngine(); }
    template <class T> static int banner(const T& t) {
        return t.shows("Ganaste") ? 2 : t.shows("Ganaste2") ? 1 : 0;
    }
};

struct Tateti5Rig : MarksRig<Tateti3, Tateti3Board, tateti3LineMasks, 25> {
    static constexpr std::string_view scene = "Tateti5";
    static auto make() { return makeTateti5Engine(); }
    template <class T> static int banner(const T& t) {
        return t.shows("Ganaste") ? 1 : t.shows("Ganaste2") ? 2 : 0;
    }
};

struct CuLineaRig {
    using G = EnLinea;
    using Board = EnLineaBoard;
    static constexpr std::string_view scene = "CuLinea";
    static constexpr std::string_view newRound = "start";
    static constexpr int moves = 7;
    static auto make() { return makeCuLineaEngine(); }
    static Board empty(int side) { return Board(side); }
    static std::optional<Board> read(const G& g) { return Board::fromGame(g); }
    static bool legal(const Board& b, int c) { return b.canDrop(c); }
    static void play(Board& b, int c) { b.drop(c); }
    // A full column takes nothing, and the turn stays.
    static void refuse(Board&, int, const G&) {}
    static bool same(const Board& a, const Board& b) {
        return a.key() == b.key() && a.side() == b.side() && a.moves() == b.moves();
    }
    static int pieces(const G& g) {
        int n = 0;
        for (const std::int32_t cell : std::get<0>(g.state()))
            n += cell != 0;
        return n;
    }
    static int turn(const G& g) { return std::get<1>(g.state()); }
    template <class T> static int banner(const T& t) {
        return t.shows("Ganaste2") ? 1 : t.shows("Ganaste") ? 2 : 0;
    }
};

template <class Rig> std::string_view operation(int k) {
    if constexpr (std::is_same_v<Rig, CuLineaRig>)
        return EnLinea::columnOperations[static_cast<std::size_t>(k)].name;
    else
        return Rig::G::cellOperations[static_cast<std::size_t>(k)].name;
}

template <class Rig> int moveOf(std::string_view op) {
    for (int k = 0; k < Rig::moves; ++k) {
        if (operation<Rig>(k) == op)
            return k;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// The engine's board beside the real game

// Rounds of random moves and of the levels' moves, round after round in one
// scene so that the turn carries over as the rules say, with presses that are
// no moves among them (a full column; one's own mark, which passes the turn).
// After every press the board stepped on its own must be the one the engine
// reads from the game, and must agree with the game on which presses are
// moves (each tried on the game and taken back), whose turn it is and who has
// won.
template <class Rig> void playSideBySide(int rounds, int dificilFrom) {
    const auto engine = Rig::make();
    Table<typename Rig::G> table(Rig::scene);
    RandomSource random(7);
    auto board = Rig::empty(1);
    int wins = 0, draws = 0;
    for (int round = 0; round < rounds;) {
        auto& game = table.game();
        Scene& scene = *table.host.scene();
        const Outcome o = engine->outcome(game);
        if (board.over()) {
            EXPECT_TRUE(o.over);
            EXPECT_EQ(o.winner, board.winner());
            EXPECT_EQ(Rig::banner(table), board.winner()) << "the game's banner";
            EXPECT_EQ(engine->toMove(game), 0);
            EXPECT_FALSE(engine->plan(game, Level::Dificil, 1)()) << "a press after the end";
            ++(board.winner() ? wins : draws);
            ++round;
            table.press(Rig::newRound);
            board = Rig::empty(board.side());
            continue;
        }
        ASSERT_FALSE(o.over) << "round " << round;
        const auto read = Rig::read(game);
        ASSERT_TRUE(read);
        ASSERT_TRUE(Rig::same(*read, board)) << "round " << round;
        EXPECT_EQ(Rig::turn(game), board.side());
        EXPECT_EQ(engine->toMove(game), board.side());

        std::vector<int> legal;
        const Kept before = keep(scene);
        const int pieces = Rig::pieces(game);
        for (int k = 0; k < Rig::moves; ++k) {
            const bool moves = table.host.press(operation<Rig>(k)) == Host::Press::Done &&
                               Rig::pieces(game) == pieces + 1;
            putBack(scene, before);
            EXPECT_EQ(moves, Rig::legal(board, k)) << "move " << k << " in round " << round;
            EXPECT_TRUE(engine->isMove(operation<Rig>(k)));
            if (moves)
                legal.push_back(k);
        }
        ASSERT_FALSE(legal.empty());

        if (random.randomBetween(0, 8) == 0 && static_cast<int>(legal.size()) < Rig::moves) {
            int k = random.randomBetween(0, Rig::moves);
            while (Rig::legal(board, k))
                k = (k + 1) % Rig::moves;
            table.press(operation<Rig>(k));
            Rig::refuse(board, k, game);
            continue;
        }
        int k = legal[static_cast<std::size_t>(
            random.randomBetween(0, static_cast<int>(legal.size())))];
        const int stones = Rig::pieces(game);
        if (random.randomBetween(0, 2) == 0) {
            const Level level = random.randomBetween(0, 3) == 0 && stones >= dificilFrom
                                    ? Level::Dificil
                                : random.randomBetween(0, 2) == 0 ? Level::Normal
                                                                  : Level::Facil;
            const auto press = engine->plan(game, level, random.next())();
            ASSERT_TRUE(press);
            k = moveOf<Rig>(*press);
            ASSERT_TRUE(k >= 0 && Rig::legal(board, k)) << *press << " is not a move here";
        }
        table.press(operation<Rig>(k));
        Rig::play(board, k);
    }
    EXPECT_GT(wins, 0);
    std::printf("%s: %d rounds won, %d drawn\n", std::string(Rig::scene).c_str(), wins, draws);
}

TEST(LinesEngineBoard, TatetiAgreesWithTheGame) {
    playSideBySide<TatetiRig>(60, 0);
}
TEST(LinesEngineBoard, Tateti5AgreesWithTheGame) {
    // Difícil from a few marks on, past its longest searches.
    playSideBySide<Tateti5Rig>(25, 4);
}
TEST(LinesEngineBoard, CuLineaAgreesWithTheGame) {
    // Difícil only past the opening: random openings are off its book.
    playSideBySide<CuLineaRig>(25, 14);
}

// ---------------------------------------------------------------------------
// Noughts and crosses: perfect play

// The test's own board, 0 empty, 1 circle, 2 cross, and a plain minimax of it.
using Cells9 = std::array<int, 9>;

int lineOf(const Cells9& c) {
    for (const auto& line : tatetiLines) {
        const int who = c[static_cast<std::size_t>(line[0])];
        if (who && c[static_cast<std::size_t>(line[1])] == who &&
            c[static_cast<std::size_t>(line[2])] == who)
            return who;
    }
    return 0;
}

// -1, 0 or 1 for `side`, to move in a position that is not over.
int tatetiOracle(Cells9& c, int side, std::map<std::pair<Cells9, int>, int>& memo) {
    if (const auto found = memo.find({c, side}); found != memo.end())
        return found->second;
    int best = -2;
    for (std::size_t k = 0; k < 9 && best < 1; ++k) {
        if (c[k])
            continue;
        c[k] = side;
        const bool full = std::count(c.begin(), c.end(), 0) == 0;
        const int v = lineOf(c) ? 1 : full ? 0 : -tatetiOracle(c, 3 - side, memo);
        c[k] = 0;
        best = std::max(best, v);
    }
    memo[{c, side}] = best;
    return best;
}

// Every position a round can reach: a press on one's own mark passes the
// turn, so any numbers of circles and crosses, with either side to mark,
// short of a line or a full board.
std::vector<std::pair<Cells9, int>> reachable() {
    std::vector<std::pair<Cells9, int>> out;
    for (int index = 0; index < 19683; ++index) {
        Cells9 c{};
        for (int k = 0, rest = index; k < 9; ++k, rest /= 3)
            c[static_cast<std::size_t>(k)] = rest % 3;
        if (lineOf(c) || std::count(c.begin(), c.end(), 0) == 0)
            continue;
        Cells9 other = c; // no line of the other kind either
        for (int& v : other)
            v = v ? 3 - v : 0;
        if (lineOf(other))
            continue;
        out.push_back({c, 1});
        out.push_back({c, 2});
    }
    return out;
}

// In every such position Difícil's mark, for several seeds, keeps the
// position's value: it never loses and never lets a win go.
TEST(TatetiEngine, DificilKeepsTheBestValueInEveryReachablePosition) {
    const auto positions = reachable();
    std::map<std::pair<Cells9, int>, int> memo;
    Table<Tateti> table("Tateti");
    const auto engine = makeTatetiEngine();
    int wins = 0;
    for (const auto& [cells, side] : positions) {
        Cells9 c = cells;
        const int truth = tatetiOracle(c, side, memo);
        wins += truth == 1;
        auto [nCruz, nCirculo, turno] = table.game().state();
        for (std::size_t k = 0; k < 9; ++k) {
            nCirculo[k] = cells[k] == 1;
            nCruz[k] = cells[k] == 2;
        }
        turno = side;
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            const auto press = engine->plan(table.game(), Level::Dificil, seed)();
            ASSERT_TRUE(press);
            const int k = moveOf<TatetiRig>(*press);
            ASSERT_TRUE(k >= 0 && cells[static_cast<std::size_t>(k)] == 0) << *press;
            c[static_cast<std::size_t>(k)] = side;
            const bool full = std::count(c.begin(), c.end(), 0) == 0;
            const int kept = lineOf(c) ? 1 : full ? 0 : -tatetiOracle(c, 3 - side, memo);
            c[static_cast<std::size_t>(k)] = 0;
            EXPECT_EQ(kept, truth) << *press << " with side " << side << " to mark";
        }
    }
    EXPECT_GT(positions.size(), 2u * 4520u) << "more than those of alternate marks";
    EXPECT_GT(wins, 0);
}

// ---------------------------------------------------------------------------
// Five by five: threats

// The test's own board and its 28 lines, from the game's runs.
using Cells25 = std::array<int, 25>;

std::vector<Line<4>> fiveLines() {
    std::vector<Line<4>> lines;
    const auto add = [&](const auto& run) {
        for (const std::int32_t start : run.starts)
            lines.push_back(lineFrom<4>(start, run.step));
    };
    add(tateti3Filas);
    add(tateti3Columnas);
    add(tateti3Diagonales);
    add(tateti3Contradiagonales);
    return lines;
}

// The cells where `who` completes a line at once.
std::set<int> closing(const Cells25& c, int who) {
    static const auto lines = fiveLines();
    std::set<int> cells;
    for (const auto& line : lines) {
        int own = 0, gap = -1, gaps = 0;
        for (const std::int32_t k : line) {
            if (c[static_cast<std::size_t>(k)] == who)
                ++own;
            else if (c[static_cast<std::size_t>(k)] == 0)
                gap = k, ++gaps;
        }
        if (own == 3 && gaps == 1)
            cells.insert(gap);
    }
    return cells;
}

bool hasLine(const Cells25& c, int who) {
    static const auto lines = fiveLines();
    for (const auto& line : lines) {
        if (std::all_of(line.begin(), line.end(),
                        [&](std::int32_t k) { return c[static_cast<std::size_t>(k)] == who; }))
            return true;
    }
    return false;
}

// Whether `who`, to mark, wins with one mark, or with two whatever the
// other side marks in between.
bool winsWithinTwo(Cells25& c, int who) {
    if (!closing(c, who).empty())
        return true;
    if (!closing(c, 3 - who).empty())
        return false; // the block is forced, and closes nothing
    for (std::size_t k = 0; k < 25; ++k) {
        if (c[k])
            continue;
        c[k] = who;
        bool all = true;
        for (std::size_t r = 0; r < 25 && all; ++r) {
            if (c[r])
                continue;
            c[r] = 3 - who;
            all = !hasLine(c, 3 - who) && !closing(c, who).empty();
            c[r] = 0;
        }
        c[k] = 0;
        if (all)
            return true;
    }
    return false;
}

struct FivePosition {
    Cells25 cells{};
    int side = 1;
};

// Random positions of `marks` marks and no line.
std::vector<FivePosition> randomFives(int count, int marks, std::uint64_t seed) {
    std::vector<FivePosition> out;
    RandomSource random(seed);
    while (static_cast<int>(out.size()) < count) {
        FivePosition p;
        p.side = random.randomBetween(1, 3);
        int side = p.side;
        for (int i = 0; i < marks; ++i) {
            int k = random.randomBetween(0, 25);
            while (p.cells[static_cast<std::size_t>(k)])
                k = (k + 1) % 25;
            p.cells[static_cast<std::size_t>(k)] = side;
            side = 3 - side;
        }
        p.side = side;
        if (!hasLine(p.cells, 1) && !hasLine(p.cells, 2))
            out.push_back(p);
    }
    return out;
}

void setUp(Tateti3& game, const FivePosition& p) {
    auto [nCruz, nCirculo, turno] = game.state();
    for (std::size_t k = 0; k < 25; ++k) {
        nCirculo[k] = p.cells[k] == 1;
        nCruz[k] = p.cells[k] == 2;
    }
    turno = p.side;
}

TEST(Tateti5Engine, DificilAndNormalCloseTheirLineOrBlockTheOthers) {
    Table<Tateti3> table("Tateti5");
    const auto engine = makeTateti5Engine();
    int blocks = 0, wins = 0;
    for (const FivePosition& p : randomFives(400, 9, 5)) {
        const auto own = closing(p.cells, p.side);
        const auto theirs = closing(p.cells, 3 - p.side);
        if (own.empty() && theirs.size() != 1)
            continue;
        setUp(table.game(), p);
        for (const Level level : {Level::Normal, Level::Dificil}) {
            const auto press = engine->plan(table.game(), level, 9)();
            ASSERT_TRUE(press);
            const int k = moveOf<Tateti5Rig>(*press);
            EXPECT_TRUE(own.empty() ? theirs.count(k) : own.count(k))
                << *press << (own.empty() ? " leaves their line open" : " misses the win");
        }
        ++(own.empty() ? blocks : wins);
    }
    EXPECT_GT(blocks, 20);
    EXPECT_GT(wins, 20);
}

// A win of two marks is well within Difícil's search: it must find one
// whenever there is one, and its mark must keep it.
TEST(Tateti5Engine, DificilForcesEveryWinOfTwoMarks) {
    Table<Tateti3> table("Tateti5");
    const auto engine = makeTateti5Engine();
    int forced = 0;
    for (FivePosition p : randomFives(300, 8, 6)) {
        if (!closing(p.cells, p.side).empty() || !winsWithinTwo(p.cells, p.side))
            continue;
        ++forced;
        setUp(table.game(), p);
        const auto press = engine->plan(table.game(), Level::Dificil, 4)();
        ASSERT_TRUE(press);
        const int k = moveOf<Tateti5Rig>(*press);
        ASSERT_EQ(p.cells[static_cast<std::size_t>(k)], 0);
        p.cells[static_cast<std::size_t>(k)] = p.side;
        // The other side to mark: every answer leaves a line to close.
        bool keeps = true;
        for (std::size_t r = 0; r < 25 && keeps; ++r) {
            if (p.cells[r])
                continue;
            p.cells[r] = 3 - p.side;
            keeps = !hasLine(p.cells, 3 - p.side) && !closing(p.cells, p.side).empty();
            p.cells[r] = 0;
        }
        EXPECT_TRUE(keeps) << *press << " lets a forced win go";
    }
    EXPECT_GT(forced, 15);
}

// ---------------------------------------------------------------------------
// Four in a row: exact values

// A grid of the test's own, cells numbered as the game numbers them, and a
// plain search of it with a memo, slow but simple: the oracle.
struct Grid {
    std::array<int, 42> cell{};
    std::array<int, 7> height{};
    int side = 1;
    int stones = 0;

    bool fourThrough(int c, int r) const {
        const int who = cell[static_cast<std::size_t>(6 * c + r)];
        for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
            int n = 1;
            for (const int dir : {1, -1}) {
                for (int i = 1; i < 4; ++i) {
                    const int cc = c + dir * i * dc, rr = r + dir * i * dr;
                    if (cc < 0 || cc > 6 || rr < 0 || rr > 5 ||
                        cell[static_cast<std::size_t>(6 * cc + rr)] != who)
                        break;
                    ++n;
                }
            }
            if (n >= 4)
                return true;
        }
        return false;
    }
    // Drops into column c; whether that made four.
    bool drop(int c) {
        const int r = height[static_cast<std::size_t>(c)]++;
        cell[static_cast<std::size_t>(6 * c + r)] = side;
        side = 3 - side;
        ++stones;
        return fourThrough(c, r);
    }
    void undo(int c) {
        const int r = --height[static_cast<std::size_t>(c)];
        cell[static_cast<std::size_t>(6 * c + r)] = 0;
        side = 3 - side;
        --stones;
    }
};

// -1, 0 or 1 for the side to move.
int oracle(Grid& g, std::unordered_map<std::string, int>& memo) {
    if (g.stones == 42)
        return 0;
    std::string key(g.cell.begin(), g.cell.end());
    key += static_cast<char>(g.side);
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    int best = -1;
    for (int c = 0; c < 7 && best < 1; ++c) {
        if (g.height[static_cast<std::size_t>(c)] == 6)
            continue;
        const bool four = g.drop(c);
        const int v = four ? 1 : -oracle(g, memo);
        g.undo(c);
        best = std::max(best, v);
    }
    memo[key] = best;
    return best;
}

// Random grids with `stones` stones and no four, side 1 or 2 to move.
std::vector<Grid> randomGrids(int count, int stones, std::uint64_t seed) {
    std::vector<Grid> grids;
    RandomSource random(seed);
    while (static_cast<int>(grids.size()) < count) {
        Grid g;
        g.side = random.randomBetween(1, 3);
        bool four = false;
        while (g.stones < stones && !four) {
            int c = random.randomBetween(0, 7);
            while (g.height[static_cast<std::size_t>(c)] == 6)
                c = (c + 1) % 7;
            four = g.drop(c);
        }
        if (!four)
            grids.push_back(g);
    }
    return grids;
}

// The real game in the grid's position.
void setUp(EnLinea& game, const Grid& g) {
    auto [estado, turno, cantidad, p1, p2, b] = game.state();
    for (std::size_t k = 0; k < 42; ++k)
        estado[k] = g.cell[k];
    for (std::size_t c = 0; c < 7; ++c)
        cantidad[c] = g.height[c];
    cantidad[7] = 0;
    turno = g.side;
}

TEST(CuLineaEngine, SolverAndDificilAgreeWithAPlainSearchNearTheEnd) {
    std::unordered_map<std::string, int> memo;
    Table<EnLinea> table("CuLinea");
    const auto engine = makeCuLineaEngine();
    EnLineaSolver solver;
    std::map<int, int> values;
    for (Grid g : randomGrids(150, 29, 3)) {
        const int truth = oracle(g, memo);
        ++values[truth];
        setUp(table.game(), g);
        const auto board = EnLineaBoard::fromGame(table.game());
        ASSERT_TRUE(board);
        solver.clear();
        EXPECT_EQ(*solver.solve(*board, true), truth);
        const int exact = *solver.solve(*board);
        EXPECT_EQ((exact > 0) - (exact < 0), truth) << "exact score " << exact;

        const auto press = engine->plan(table.game(), Level::Dificil, 5)();
        ASSERT_TRUE(press);
        const int c = moveOf<CuLineaRig>(*press);
        ASSERT_TRUE(c >= 0 && g.height[static_cast<std::size_t>(c)] < 6) << *press;
        const bool four = g.drop(c);
        const int kept = four ? 1 : -oracle(g, memo);
        EXPECT_EQ(kept, truth) << "Difícil's drop in column " << c << " gives the position away";
    }
    // Wins, draws and losses each came up.
    EXPECT_EQ(values.size(), 3u);
}

// Whether the side not to move could complete four at an empty place of row
// 0, 2 or 4 of the one odd column (places counted from 0 at the bottom).
bool threatAtAnEvenPlace(Grid& g) {
    for (std::size_t c = 0; c < 7; ++c) {
        if (g.height[c] % 2 == 0)
            continue;
        for (int r = g.height[c] + 1; r < 6; r += 2) {
            const std::size_t k = 6 * c + static_cast<std::size_t>(r);
            g.cell[k] = 3 - g.side;
            const bool four = g.fourThrough(static_cast<int>(c), r);
            g.cell[k] = 0;
            if (four)
                return true;
        }
    }
    return false;
}

// Grids whose columns' parity lets one side answer every drop in the same
// column: every column even with the first side to move, or one odd column
// with the second to move. The solver reads some of them off without a
// search, so they are checked against the plain search, at both parities.
TEST(CuLineaEngine, SolverAgreesWithAPlainSearchWhereTheColumnsParityDecides) {
    std::unordered_map<std::string, int> memo;
    Table<EnLinea> table("CuLinea");
    struct Case {
        int stones;
        int oddColumns;
    };
    for (const Case k : {Case{28, 0}, Case{27, 1}}) {
        std::map<int, int> values;
        int found = 0;
        for (Grid g : randomGrids(20000, k.stones, 17)) {
            const auto odd =
                std::count_if(g.height.begin(), g.height.end(), [](int h) { return h % 2 == 1; });
            if (odd != k.oddColumns || found == 120)
                continue;
            if (k.oddColumns == 1 && !threatAtAnEvenPlace(g)) {
                continue; // the odd column's rule needs the first side's threat there
            }
            ++found;
            const int truth = oracle(g, memo);
            ++values[truth];
            setUp(table.game(), g);
            const auto board = EnLineaBoard::fromGame(table.game());
            ASSERT_TRUE(board);
            EnLineaSolver solver(18, 1);
            EXPECT_EQ(*solver.solve(*board, true), truth) << k.stones << " stones";
            const int exact = *solver.solve(*board);
            EXPECT_EQ((exact > 0) - (exact < 0), truth) << "exact score " << exact;
        }
        EXPECT_EQ(found, 120) << k.stones << " stones";
        // Lost grids, which a wrong rule would make of won or drawn ones, and
        // others.
        EXPECT_TRUE(values.contains(-1) && values.size() >= 2) << k.stones << " stones";
    }
}

// Grids off the book that take more than a few thousand nodes, where the
// solver shares the search among threads: the drop and the value are the
// ones a search on one thread finds, whatever the number of threads (a lost
// grid's drop too, with no budget for its slowest loss).
TEST(CuLineaEngine, DificilsDropDoesNotDependOnTheThreads) {
    RandomSource random(41);
    int split = 0;
    for (int tried = 0; split < 12 && tried < 400; ++tried) {
        EnLineaBoard b;
        const int stones = random.randomBetween(9, 15);
        while (b.moves() < stones && !b.over()) {
            int c = random.randomBetween(0, 7);
            while (!b.canDrop(c))
                c = (c + 1) % 7;
            b.drop(c);
        }
        if (b.over() || b.canWinNow() || b.safeMoves() == 0)
            continue;
        EnLineaSolver alone(18, 1);
        const EnLineaDrop one = perfectDrop(b, alone, {.lossBudget = 0});
        if (alone.nodes() < 100'000)
            continue; // settled before any helper starts
        ++split;
        for (const int threads : {2, 5}) {
            EnLineaSolver team(18, threads);
            const EnLineaDrop many = perfectDrop(b, team, {.lossBudget = 0});
            EXPECT_EQ(many.value, one.value) << std::hex << b.key() << " on " << threads;
            EXPECT_EQ(many.column, one.column) << std::hex << b.key() << " on " << threads;
        }
    }
    EXPECT_EQ(split, 12);
}

// Difícil within its bound of nodes: exact where the search settles the grid
// in time, and past it a drop of the look-ahead, the same on every call; a
// grid random play reached off the book that the exact search takes seconds
// over is past it.
TEST(CuLineaEngine, DificilKeepsToItsBoundAndIsExactWithinIt) {
    struct Case {
        const char* drops;
        bool exact;
    };
    for (const Case& c : {Case{"", true}, Case{"3", true}, Case{"33221", true},
                          Case{"061264222", false}, Case{"02266016", false}}) {
        EnLineaBoard b;
        for (const char* d = c.drops; *d; ++d)
            b.drop(*d - '0');
        const EnLineaChoice first = enLineaDificilDrop(b), again = enLineaDificilDrop(b);
        EXPECT_EQ(first.exact, c.exact) << c.drops;
        EXPECT_EQ(first.drop.column, again.drop.column) << c.drops;
        ASSERT_GE(first.drop.column, 0) << c.drops;
        EXPECT_TRUE(b.canDrop(first.drop.column)) << c.drops;
        if (first.exact) {
            EnLineaSolver solver;
            EXPECT_EQ(first.drop.column, perfectDrop(b, solver).column) << c.drops;
        }
    }
}

TEST(CuLineaEngine, TheBookKnowsTheOpening) {
    // The side that drops first wins with the centre only; beside it the
    // second side draws, and anywhere else it wins.
    const auto empty = findInEnLineaBook(EnLineaBoard());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->column, 3);
    EXPECT_EQ(empty->value, 1);
    for (int c = 0; c < 7; ++c) {
        const auto after = findInEnLineaBook(*EnLineaBoard::fromDrops(std::string(1, '0' + c)));
        ASSERT_TRUE(after) << "first drop " << c;
        EXPECT_EQ(after->value, c == 3 ? -1 : c == 2 || c == 4 ? 0 : 1) << "first drop " << c;
    }
    Table<EnLinea> table("CuLinea");
    EXPECT_EQ(makeCuLineaEngine()->plan(table.game(), Level::Dificil, 1)(), "apreta3");
}

// Difícil against itself after each first drop: the opening's values come
// out on the grid, and the lost side holds out to the last stones rather than
// walking into a trap (a shallow blunder would end the round within twenty).
TEST(CuLineaEngine, DificilAgainstItselfPlaysOutTheOpeningsValues) {
    struct Case {
        std::string_view start;
        int winner;
    };
    for (const Case& k : {Case{"", 1}, Case{"0", 2}, Case{"2", 0}, Case{"5", 2}}) {
        EnLineaBoard b = *EnLineaBoard::fromDrops(k.start);
        while (!b.over()) {
            EnLineaSolver solver;
            b.drop(perfectDrop(b, solver).column);
        }
        EXPECT_EQ(b.winner(), k.winner) << "after '" << k.start << "'";
        EXPECT_GE(b.moves(), 35) << "after '" << k.start << "'";
    }
}

// The value of the grid after a drop into c, for the side that dropped, from
// the book and the rules alone.
std::optional<int> bookValueAfter(const EnLineaBoard& b, int c) {
    EnLineaBoard next = b;
    next.drop(c);
    if (next.winner())
        return 1;
    if (next.canWinNow())
        return -1;
    if (next.safeMoves() == 0)
        return 1;
    const auto found = findInEnLineaBook(next);
    if (!found)
        return std::nullopt;
    return -found->value;
}

// Every grid of fewer than enLineaFullPlies stones the book must hold, in
// both mirror images: each is there, its value is the best of its drops'
// (those one stone short of the end valued by the search), and its drop has
// that value. Two grids sharing a slot of the hash would part somewhere.
TEST(CuLineaEngine, TheBookHoldsEveryEarlyPositionAndAgreesWithItself) {
    std::vector<EnLineaBoard> layer{EnLineaBoard()};
    std::set<std::uint64_t> seen;
    EnLineaSolver solver;
    // The deepest grids' drops are valued by searches of half a second
    // each: a few of them are enough to show the first part is the search's.
    int deepest = 0, searched = 0;
    for (int ply = 0; ply < enLineaFullPlies; ++ply) {
        std::vector<EnLineaBoard> next;
        for (const EnLineaBoard& b : layer) {
            for (int c = 0; c < 7; ++c) {
                EnLineaBoard child = b;
                child.drop(c);
                if (!child.over() && seen.insert(child.key()).second)
                    next.push_back(child);
            }
            if (!inFullEnLineaBook(b))
                continue;
            const auto entry = findInEnLineaBook(b);
            ASSERT_TRUE(entry) << std::hex << b.key();
            ASSERT_TRUE(entry->column >= 0 && entry->column < 7 && b.canDrop(entry->column));
            const bool last = ply == enLineaFullPlies - 1;
            if (last && deepest++ % 9000 != 0)
                continue;
            int best = -1;
            for (int c = 0; c < 7; ++c) {
                if (!b.canDrop(c))
                    continue;
                std::optional<int> v = bookValueAfter(b, c);
                if (!v) {
                    EnLineaBoard child = b;
                    child.drop(c);
                    solver.clear();
                    v = -*solver.solve(child, true);
                    ++searched;
                }
                best = std::max(best, *v);
                if (c == entry->column) {
                    EXPECT_EQ(*v, entry->value) << "the drop of " << std::hex << b.key();
                }
            }
            EXPECT_EQ(best, entry->value) << "the value of " << std::hex << b.key();
        }
        layer = std::move(next);
    }
    EXPECT_GT(searched, 10);
}

// The second part's drops keep its values: a sample of its deepest
// positions, one stone on, searched.
TEST(CuLineaEngine, TheBooksLinesKeepTheirValues) {
    EnLineaSolver solver;
    solver.setUseBook(true);
    int checked = 0, deep = 0;
    for (const std::uint64_t word : enLineaBook().lines) {
        const EnLineaBoard b = EnLineaBoard::fromKey(word >> 5);
        EXPECT_EQ(b.canonicalKey(), word >> 5);
        EXPECT_GE(b.moves(), enLineaFullPlies);
        const int column = static_cast<int>(word >> 2 & 7);
        const int value = static_cast<int>(word & 3) - 1;
        ASSERT_TRUE(column < 7 && b.canDrop(column));
        if (b.moves() < enLineaBookPlies - 2 || b.winsBy(column) || deep++ % 40 != 0)
            continue;
        EnLineaBoard next = b;
        next.drop(column);
        solver.clear();
        EXPECT_EQ(-*solver.solve(next, true), value) << "entry " << std::hex << word;
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// ---------------------------------------------------------------------------
// What an engine reads

// The games have no hidden information, but their scores are not the board's
// business: rounds won, and the information flag in four in a row, change no
// answer; nor does anything the game does after plan() has copied the board.
template <class Rig> void expectOnlyTheBoardCounts(std::string_view drops) {
    const auto engine = Rig::make();
    Table<typename Rig::G> table(Rig::scene);
    for (const char d : drops)
        table.press(operation<Rig>(d - 'a'));
    for (const Level level : {Level::Facil, Level::Normal, Level::Dificil}) {
        for (const std::uint64_t seed : {1u, 77u}) {
            const auto before = engine->plan(table.game(), level, seed)();
            ASSERT_TRUE(before);
            EXPECT_EQ(engine->plan(table.game(), level, seed)(), before) << "the same seed";
            const Kept kept = keep(*table.host.scene());
            auto row = kept.row;
            // The scores are the fields after the board's: the last of each
            // array, and the lone integers at the end for four in a row.
            if constexpr (std::is_same_v<Rig, CuLineaRig>) {
                row[row.size() - 3] += 5;
                row[row.size() - 2] += 3;
                row[row.size() - 1] = 1;
            } else {
                const std::size_t n = (row.size() - 1) / 2;
                row[n - 1] += 4;
                row[2 * n - 1] += 2;
            }
            ASSERT_TRUE(table.host.scene()->setGameState(row));
            EXPECT_EQ(engine->plan(table.game(), level, seed)(), before) << "scores changed";
            putBack(*table.host.scene(), kept);

            const Search search = engine->plan(table.game(), level, seed);
            table.press(*before);
            EXPECT_EQ(search(), before) << "a search after the game moved on";
            putBack(*table.host.scene(), kept);
        }
    }
}

TEST(LinesEngineReads, OnlyTheBoardInTateti) {
    expectOnlyTheBoardCounts<TatetiRig>("eai");
}
TEST(LinesEngineReads, OnlyTheBoardInTateti5) {
    expectOnlyTheBoardCounts<Tateti5Rig>("mgsh");
}
TEST(LinesEngineReads, OnlyTheBoardInCuLinea) {
    expectOnlyTheBoardCounts<CuLineaRig>("dcdecefbbgafgaee");
}

TEST(LinesEngineReads, NoDropWhileTheRulesAreRead) {
    const auto engine = makeCuLineaEngine();
    Table<EnLinea> table("CuLinea");
    table.press("Informacion");
    EXPECT_EQ(engine->toMove(table.game()), 0);
    EXPECT_FALSE(engine->plan(table.game(), Level::Dificil, 1)());
    table.press("Informacion");
    EXPECT_EQ(engine->toMove(table.game()), 1);
}

// A drop pressed in the same frame as the winning one, before the frame
// sees the four: the grid then holds a line of four and a stone more, which
// no search ever makes, and every level and the hint must still read it.
TEST(LinesEngineReads, AGridWithAFourAndAStoneMoreIsReadSafely) {
    const auto engine = makeCuLineaEngine();
    for (const char* extra : {"apreta2", "apreta6"}) {
        Table<EnLinea> table("CuLinea");
        for (const char* op : {"apreta0", "apreta1", "apreta0", "apreta1", "apreta0", "apreta1"})
            table.press(op);
        // The winning drop and one more, with no frame between: the four is
        // not seen yet, and the winner is to move.
        ASSERT_EQ(table.host.press("apreta0"), Host::Press::Done);
        ASSERT_EQ(table.host.press(extra), Host::Press::Done);
        for (const Level level : {Level::Facil, Level::Normal, Level::Dificil}) {
            if (const auto press = engine->plan(table.game(), level, 7)()) {
                EXPECT_TRUE(engine->isMove(*press)) << *press;
            }
        }
        engine->advise(table.game(), 7);
        EXPECT_TRUE(engine->outcome(table.game()).over) << "a four on the grid is the end";
        EXPECT_EQ(engine->toMove(table.game()), 0);
    }
}

TEST(LinesEngineReads, TheMovesAreTheBoardsButtons) {
    for (const auto make : {makeTatetiEngine, makeTateti5Engine, makeCuLineaEngine}) {
        const auto engine = make();
        for (const std::string_view op : {"Siguiente", "start", "Informacion", "Intro", "Tateti"})
            EXPECT_FALSE(engine->isMove(op)) << op;
    }
    EXPECT_TRUE(makeTatetiEngine()->isMove("circulo9"));
    EXPECT_FALSE(makeTatetiEngine()->isMove("circulo10"));
    EXPECT_TRUE(makeTateti5Engine()->isMove("circulo25"));
    EXPECT_TRUE(makeCuLineaEngine()->isMove("apreta0"));
    EXPECT_FALSE(makeCuLineaEngine()->isMove("apreta7"));
}

// ---------------------------------------------------------------------------
// Strength

bool longMatches() {
    const char* env = std::getenv("QUINCE_LONG_MATCHES");
    return env && *env && std::string(env) != "0";
}

struct Pairing {
    std::string_view scene;
    std::unique_ptr<Engine> (*make)();
    Level strong, weak;
    int shortGames;
};

class LinesEngineMatch : public ::testing::TestWithParam<Pairing> {};

TEST_P(LinesEngineMatch, TheHigherLevelWinsMostDecidedGames) {
    const Pairing& p = GetParam();
    const int games = longMatches() ? 200 : p.shortGames;
    const auto engine = p.make();
    const MatchResult r = playMatch(p.scene, *engine, p.strong, p.weak, games, 11);
    const int decided = r.wins[1] + r.wins[2];
    std::printf("%s level %d vs %d: %d games, %d-%d, %d draws\n", std::string(p.scene).c_str(),
                static_cast<int>(p.strong), static_cast<int>(p.weak), r.games, r.wins[1], r.wins[2],
                r.wins[0]);
    ASSERT_GT(decided, 0) << "no game decided";
    EXPECT_GE(r.wins[1] * 10, decided * 7) << r.wins[1] << " of " << decided;
    if (p.strong == Level::Dificil && p.scene != "Tateti5") {
        EXPECT_EQ(r.wins[2], 0) << "perfect play lost";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LinesEngineMatch,
    ::testing::Values(Pairing{"Tateti", makeTatetiEngine, Level::Normal, Level::Facil, 40},
                      Pairing{"Tateti", makeTatetiEngine, Level::Dificil, Level::Normal, 40},
                      Pairing{"Tateti5", makeTateti5Engine, Level::Normal, Level::Facil, 30},
                      Pairing{"Tateti5", makeTateti5Engine, Level::Dificil, Level::Normal, 10},
                      Pairing{"CuLinea", makeCuLineaEngine, Level::Normal, Level::Facil, 30},
                      Pairing{"CuLinea", makeCuLineaEngine, Level::Dificil, Level::Normal, 10}),
    [](const auto& info) {
        return std::string(info.param.scene) + "Level" +
               std::to_string(static_cast<int>(info.param.strong));
    });

} // namespace
} // namespace quince::testing
