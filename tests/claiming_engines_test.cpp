// The computer's players of the two claiming games, through the real scenes.
//   QUINCE_LONG_MATCHES=1 plays 200 games per pairing of lines and boxes and
//   prints the figures.

#include "engine_match.hpp"
#include "games/claiming/engines.hpp"
#include "games/claiming/papa.hpp"
#include "games/claiming/papa_engine.hpp"
#include "games/claiming/reversi.hpp"
#include "games/claiming/reversi_engine.hpp"
#include "scene_fixture.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quince::testing {
namespace {

// A scene of one game, and its fields as one row.
struct Table {
    explicit Table(const char* scene, std::int64_t wait = 0) : host(platform, sceneTable()) {
        platform.clock.wait(wait);
        host.load(scene);
        host.frame();
    }
    const Game& game() const { return *host.scene()->game(); }
    std::vector<std::int32_t> row() const { return host.scene()->gameState(); }
    void setRow(const std::vector<std::int32_t>& r) {
        ASSERT_TRUE(host.scene()->setGameState(r));
        host.frame();
    }
    void press(const std::string& op) {
        ASSERT_EQ(host.press(op), Host::Press::Done) << op;
        host.frame();
    }

    SimulatedPlatform platform;
    Host host;
};

// The test's own random choices.
struct Dice {
    std::uint64_t state;
    std::uint32_t below(std::uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((state >> 33) % bound);
    }
};

bool longMatches() {
    const char* env = std::getenv("QUINCE_LONG_MATCHES");
    return env && *env && std::string(env) != "0";
}

// ---------------------------------------------------------------------------
// Lines and boxes: the engine's board beside the real game

const Papa& papaOf(const Table& t) {
    return dynamic_cast<const Papa&>(t.game());
}

// The lines whose press the game takes in the position `row`, each tried on a
// second copy of the game: a press it refuses changes none of its fields.
std::uint64_t acceptedLines(Table& probe, const std::vector<std::int32_t>& row) {
    std::uint64_t accepted = 0;
    for (int line = 0; line < papaLineCount; ++line) {
        probe.host.scene()->setGameState(row);
        probe.host.press(papaOperation(line));
        if (probe.row() != row)
            accepted |= std::uint64_t{1} << line;
    }
    return accepted;
}

// Random games, drawn lines pressed again among the presses, and the engine's
// own presses at every level: after every press the engine's board, stepped on
// its own, must be the game's, take the same lines, and agree on whose turn it
// is and who has won.
TEST(PapaEngine, ItsBoardPlaysAsTheGameDoesPressForPress) {
    const auto engine = makePapaEngine();
    Table probe("Papa");
    Dice dice{11};
    int doubleClosings = 0;
    for (int round = 0; round < 24; ++round) {
        Table table("Papa", round);
        PapaBoard board;
        for (int step = 0; step < 400 && !board.over(); ++step) {
            const PapaBoard read = papaBoardOf(papaOf(table));
            ASSERT_EQ(read.lines, board.lines) << "step " << step;
            ASSERT_EQ(read.sides, board.sides);
            ASSERT_EQ(read.owner, board.owner);
            ASSERT_EQ(read.boxes, board.boxes);
            ASSERT_EQ(read.side, board.side);
            ASSERT_EQ(engine->toMove(table.game()), board.side);
            ASSERT_FALSE(engine->outcome(table.game()).over);
            ASSERT_EQ(acceptedLines(probe, table.row()), board.undrawn()) << "step " << step;

            int line = 0;
            if (dice.below(4) == 0) {
                line = static_cast<int>(dice.below(papaLineCount));
            } else {
                const auto level = static_cast<Level>(1 + dice.below(3));
                const auto press = engine->plan(table.game(), level, dice.below(1000))();
                ASSERT_TRUE(press);
                ASSERT_TRUE(papaLineOf(*press));
                line = *papaLineOf(*press);
                ASSERT_FALSE(board.drawn(line)) << "the engine pressed a drawn line";
            }
            table.press(papaOperation(line));
            if (!board.drawn(line))
                doubleClosings += board.play(line) == 2;
        }
        ASSERT_TRUE(board.over());
        const Outcome o = engine->outcome(table.game());
        EXPECT_TRUE(o.over);
        EXPECT_EQ(o.winner, board.winner());
        EXPECT_FALSE(o.exploded);
        EXPECT_EQ(engine->toMove(table.game()), 0);
        EXPECT_FALSE(engine->plan(table.game(), Level::Dificil, 1)());
        EXPECT_EQ(acceptedLines(probe, table.row()), 0u);
    }
    EXPECT_GT(doubleClosings, 0) << "no line closed two boxes at once: a case went untried";
}

TEST(PapaEngine, MovesAreTheLinePressesOnly) {
    const auto engine = makePapaEngine();
    for (const char* op : {"AHor0", "AHor29", "AVer0", "AVer29"})
        EXPECT_TRUE(engine->isMove(op)) << op;
    for (const char* op : {"Informacion", "AHor30", "AVer-1", "AHor", "AVer05", "Intro"})
        EXPECT_FALSE(engine->isMove(op)) << op;
    for (const Level level : {Level::Facil, Level::Normal, Level::Dificil})
        EXPECT_TRUE(engine->hasLevel(level));
}

// ---------------------------------------------------------------------------
// Lines and boxes: the exact search

// Every line tried at every node, with a table: the slow truth that the
// solver's cuts must keep to.
int plainValue(const PapaBoard& b, std::unordered_map<std::uint64_t, int>& memo) {
    if (b.over())
        return 0;
    if (const auto it = memo.find(b.lines); it != memo.end())
        return it->second;
    int best = -papaBoxCount;
    for (std::uint64_t m = b.undrawn(); m != 0; m &= m - 1) {
        PapaBoard after = b;
        const int closed = after.play(std::countr_zero(m));
        best = std::max(best,
                        closed > 0 ? closed + plainValue(after, memo) : -plainValue(after, memo));
    }
    memo[b.lines] = best;
    return best;
}

// A board from a random game with `left` lines to go, Fácil and Normal taking
// turns in stretches, so that chains, loops and boxes left to take all turn up.
PapaBoard boardWithLinesLeft(int left, std::uint64_t seed) {
    PapaBoard b;
    for (std::uint64_t i = 0; std::popcount(b.undrawn()) > left; ++i) {
        const auto level = static_cast<Level>(1 + (seed + i / 7) % 2);
        b.play(*papaChoose(b, level, seed * 1000 + i));
    }
    return b;
}

TEST(PapaSolver, ValuesAgreeWithEveryLineTriedNearTheEnd) {
    int takeable = 0;
    for (std::uint64_t seed = 1; seed <= 90; ++seed) {
        const PapaBoard b = boardWithLinesLeft(12 + static_cast<int>(seed % 4), seed);
        takeable += std::find(b.sides.begin(), b.sides.end(), 3) != b.sides.end();
        std::unordered_map<std::uint64_t, int> memo;
        PapaSolver solver(14);
        EXPECT_EQ(solver.value(b, 10'000'000), plainValue(b, memo)) << "seed " << seed;
    }
    EXPECT_GT(takeable, 10) << "too few positions with a box to take";
}

// A budget too small for the position gives no answer rather than a guess.
TEST(PapaSolver, GivesNothingWhenItsBudgetRunsOut) {
    const PapaBoard b = boardWithLinesLeft(30, 5);
    PapaSolver solver(14);
    EXPECT_FALSE(solver.value(b, 100));
    EXPECT_TRUE(solver.value(b, 50'000'000));
}

// Hand-made endings. Every box not named here is closed; what is left is
// written as the lines not yet drawn.
//
// Row 0 is a chain of five boxes from edge to edge: vertical lines 0 to 5.
// Row 4 holds a chain of three, boxes 20, 21 and 22, from the left edge
// (vertical 24) through verticals 25 and 26 to the bottom edge of box 22
// (horizontal 17); or a chain of two, boxes 20 and 21, from vertical 24
// through vertical 25 to the bottom of box 21 (horizontal 11). Boxes 10, 11,
// 15 and 16 make a loop of four by verticals 13 and 19 and horizontals 3 and 9.
struct Ending {
    const char* what;
    std::vector<const char*> undrawn;
    std::vector<const char*> presses; // what Difícil draws, one after another
    int value;                        // for the side to move
};

const std::vector<const char*> chainOfFive{"AVer0", "AVer1", "AVer2", "AVer3", "AVer4", "AVer5"};

std::vector<const char*> with(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Ending> endings{
    {"takes one box of an opened chain of three and leaves the other two, so that the long "
     "chain after it is its own",
     with(chainOfFive, {"AVer25", "AVer26", "AHor17"}),
     {"AVer25", "AHor17"},
     4},
    {"takes the whole chain when it is the last",
     {"AVer25", "AVer26", "AHor17"},
     {"AVer25", "AVer26", "AHor17"},
     3},
    {"leaves all four boxes of an opened loop when a long chain follows",
     with(chainOfFive, {"AHor3", "AHor9", "AVer19"}),
     {"AVer19"},
     1},
    {"gives a chain of two by its middle line, which cannot be declined",
     with(chainOfFive, {"AVer24", "AVer25", "AHor11"}),
     {"AVer25"},
     3},
};

PapaBoard boardOf(const std::vector<const char*>& undrawn, int side) {
    std::uint64_t open = 0;
    for (const char* op : undrawn)
        open |= std::uint64_t{1} << *papaLineOf(op);
    PapaBoard b;
    b.lines = ~open & ((std::uint64_t{1} << papaLineCount) - 1);
    for (std::size_t d = 0; d < papaBoxCount; ++d) {
        b.sides[d] = static_cast<std::int8_t>(std::popcount(b.lines & papaGeometry().sidesOf[d]));
        if (b.sides[d] == 4) {
            b.owner[d] = static_cast<std::int8_t>(1 + d % 2);
            ++b.boxes[1 + d % 2];
        }
    }
    b.side = side;
    return b;
}

// The game's fields for a board: Turno, Estado, eVer, eHor, the two counts, b, a.
std::vector<std::int32_t> papaRow(const PapaBoard& b) {
    std::vector<std::int32_t> row{b.side};
    for (const auto owner : b.owner)
        row.push_back(owner);
    for (int k = 0; k < 30; ++k)
        row.push_back(b.drawn(30 + k) ? 1 : 0);
    for (int k = 0; k < 30; ++k)
        row.push_back(b.drawn(k) ? 1 : 0);
    row.insert(row.end(), {b.boxes[1], b.boxes[2], 0, 0});
    return row;
}

TEST(PapaEngine, DificilPlaysChainsAndLoopsToTheEnd) {
    const auto engine = makePapaEngine();
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        const PapaBoard b = boardOf(e.undrawn, 2);
        PapaSolver solver(14);
        EXPECT_EQ(solver.value(b, 1'000'000), e.value);
        for (const std::uint64_t seed : {1, 2, 3}) {
            Table table("Papa");
            table.setRow(papaRow(b));
            for (const char* want : e.presses) {
                ASSERT_EQ(engine->toMove(table.game()), 2);
                const auto press = engine->plan(table.game(), Level::Dificil, seed)();
                ASSERT_TRUE(press);
                EXPECT_EQ(*press, want);
                table.press(*press);
            }
        }
    }
}

// The rules of thumb of the two lower levels, over positions of every phase.
TEST(PapaEngine, FacilTakesWhatItCanAndNormalGivesNothingWhileItCan) {
    int takes = 0;
    int safeChoices = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const PapaBoard b = boardWithLinesLeft(static_cast<int>(10 + seed % 45), seed);
        bool canTake = false;
        bool canStaySafe = false;
        for (std::uint64_t m = b.undrawn(); m != 0; m &= m - 1) {
            PapaBoard after = b;
            const int l = std::countr_zero(m);
            canTake = canTake || after.play(l) > 0;
            bool gives = false;
            for (const int d : papaGeometry().boxesOf[static_cast<std::size_t>(l)])
                gives = gives || (d >= 0 && after.sides[static_cast<std::size_t>(d)] == 3);
            canStaySafe = canStaySafe || (!gives && after.side != b.side);
        }
        for (const Level level : {Level::Facil, Level::Normal}) {
            PapaBoard after = b;
            const int line = *papaChoose(b, level, seed);
            const int closed = after.play(line);
            if (canTake) {
                EXPECT_GT(closed, 0) << "seed " << seed << " level " << static_cast<int>(level);
                takes += level == Level::Facil;
            } else if (canStaySafe && level == Level::Normal) {
                for (const int d : papaGeometry().boxesOf[static_cast<std::size_t>(line)])
                    EXPECT_FALSE(d >= 0 && after.sides[static_cast<std::size_t>(d)] == 3)
                        << "seed " << seed << ": Normal gave a box away";
                ++safeChoices;
            }
        }
    }
    EXPECT_GT(takes, 20);
    EXPECT_GT(safeChoices, 20);
}

// The same position and seed give the same press, and the search keeps its
// own copy: the game may go on while it runs.
TEST(PapaEngine, ASearchGivesTheSamePressForTheSameSeedAfterTheGameMovedOn) {
    const auto engine = makePapaEngine();
    for (const int left : {50, 34, 20}) {
        const PapaBoard b = boardWithLinesLeft(left, static_cast<std::uint64_t>(left));
        for (const Level level : {Level::Facil, Level::Normal, Level::Dificil}) {
            Table table("Papa");
            table.setRow(papaRow(b));
            const Search search = engine->plan(table.game(), level, 77);
            table.press(papaOperation(std::countr_zero(b.undrawn())));
            Table same("Papa");
            same.setRow(papaRow(b));
            const auto want = engine->plan(same.game(), level, 77)();
            ASSERT_TRUE(want);
            EXPECT_EQ(search(), want) << left << " lines left, level " << static_cast<int>(level);
        }
    }
}

void expectStronger(const char* what, Level strong, Level weak, int games, std::uint64_t seed) {
    const auto engine = makePapaEngine();
    const MatchResult r = playMatch("Papa", *engine, strong, weak, games, seed);
    const int decided = r.wins[1] + r.wins[2];
    if (longMatches())
        std::printf("Papa %s: %d won, %d lost, %d drawn of %d\n", what, r.wins[1], r.wins[2],
                    r.wins[0], r.games);
    EXPECT_EQ(r.wins[0], 0) << "25 boxes cannot be shared evenly";
    EXPECT_GE(10 * r.wins[1], 7 * decided) << what << ": " << r.wins[1] << " of " << decided;
}

TEST(PapaEngine, DificilBeatsNormal) {
    expectStronger("Dificil against Normal", Level::Dificil, Level::Normal,
                   longMatches() ? 200 : 20, 1);
}

TEST(PapaEngine, NormalBeatsFacil) {
    expectStronger("Normal against Facil", Level::Normal, Level::Facil, longMatches() ? 200 : 30,
                   1);
}

// ---------------------------------------------------------------------------
// Hidden bombs

const Reversi& reversiOf(const Table& t) {
    return dynamic_cast<const Reversi&>(t.game());
}

std::uint64_t acceptedCells(Table& probe, const std::vector<std::int32_t>& row) {
    std::uint64_t accepted = 0;
    for (int cell = 0; cell < reversiCells; ++cell) {
        probe.host.scene()->setGameState(row);
        probe.host.press(reversiOperation(cell));
        if (probe.row() != row)
            accepted |= std::uint64_t{1} << cell;
    }
    return accepted;
}

// Random rounds, uncovered cells and frozen boards pressed again, a new round
// now and then even in the middle of one, and the engine's presses: after every
// press the board the tests keep agrees with the game on the presses it takes,
// whose press is due and who has won.
TEST(ReversiEngine, ItsBoardPlaysAsTheGameDoesPressForPress) {
    const auto engine = makeReversiEngine();
    Table probe("Reversi");
    Table table("Reversi");
    ReversiBoard board;
    Dice dice{5};
    int rounds = 0;
    for (int step = 0; step < 3000; ++step) {
        ASSERT_EQ(engine->toMove(table.game()), board.toMove()) << "step " << step;
        const Outcome o = engine->outcome(table.game());
        ASSERT_EQ(o.over, board.loser != 0);
        ASSERT_EQ(o.winner, board.winner());
        ASSERT_EQ(o.exploded, o.over);
        std::uint64_t takes = 0;
        for (int cell = 0; cell < reversiCells; ++cell)
            takes |= board.takes(cell) ? std::uint64_t{1} << cell : 0;
        ASSERT_EQ(acceptedCells(probe, table.row()), takes) << "step " << step;

        const std::uint32_t kind = dice.below(40);
        if (kind == 0 || (o.over && kind < 20)) {
            table.press("Siguiente");
            board.nextRound();
            rounds += o.over;
            continue;
        }
        int cell = static_cast<int>(dice.below(reversiCells));
        if (kind < 30 && !o.over) {
            const auto press = engine->plan(table.game(), Level::Normal, step)();
            ASSERT_TRUE(press);
            cell = *reversiCellOf(*press);
        }
        table.press(reversiOperation(cell));
        board.press(cell);
    }
    EXPECT_GT(rounds, 20);
}

TEST(ReversiEngine, MovesAreTheCellPressesAndThereIsOneLevel) {
    const auto engine = makeReversiEngine();
    for (const char* op : {"A0", "A17", "A63"})
        EXPECT_TRUE(engine->isMove(op)) << op;
    for (const char* op : {"Siguiente", "Informacion", "A64", "A", "A07", "AHor3"})
        EXPECT_FALSE(engine->isMove(op)) << op;
    EXPECT_FALSE(engine->hasLevel(Level::Facil));
    EXPECT_TRUE(engine->hasLevel(Level::Normal));
    EXPECT_FALSE(engine->hasLevel(Level::Dificil));
}

// Two games alike but for where player 1 hid its bombs: the computer, playing
// player 2, hides the same cells and uncovers the same ones in both, for the
// same seeds. Player 1 uncovers cells that are empty in both games.
TEST(ReversiEngine, NeverSeesWhereTheOtherSideHidItsBombs) {
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> hidings{
        {{5, 9}, {40, 41}}, {{0, 0}, {63, 1}}, {{12, 30}, {30, 12}}, {{7, 8}, {50, 51}}};
    int compared = 0;
    for (std::uint64_t trial = 0; trial < 24; ++trial) {
        const auto& [hideA, hideB] = hidings[trial % hidings.size()];
        const auto engineA = makeReversiEngine();
        const auto engineB = makeReversiEngine();
        Table a("Reversi");
        Table b("Reversi");
        std::uint64_t bombs = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            a.press(reversiOperation(hideA[i]));
            b.press(reversiOperation(hideB[i]));
            bombs |= std::uint64_t{1} << hideA[i] | std::uint64_t{1} << hideB[i];
        }
        std::uint64_t own = 0;
        for (int i = 0; i < 2; ++i) {
            const auto pa = engineA->plan(a.game(), Level::Normal, trial * 100 + i)();
            const auto pb = engineB->plan(b.game(), Level::Normal, trial * 100 + i)();
            ASSERT_TRUE(pa);
            ASSERT_EQ(pa, pb) << "where it hides depends on the other side's bombs";
            a.press(*pa);
            b.press(*pb);
            own |= std::uint64_t{1} << *reversiCellOf(*pa);
        }
        ASSERT_EQ(reversiViewOf(reversiOf(a)).side, 1);
        for (int turn = 0; turn < 25; ++turn) {
            // Player 1: the first cell covered in both and empty in both.
            std::uint64_t empty = reversiViewOf(reversiOf(a)).covered & ~bombs & ~own;
            ASSERT_NE(empty, 0u);
            const int cell = std::countr_zero(empty);
            a.press(reversiOperation(cell));
            b.press(reversiOperation(cell));
            const auto pa = engineA->plan(a.game(), Level::Normal, trial * 100 + 10 + turn)();
            const auto pb = engineB->plan(b.game(), Level::Normal, trial * 100 + 10 + turn)();
            ASSERT_TRUE(pa);
            ASSERT_EQ(pa, pb) << "what it uncovers depends on the other side's bombs";
            ++compared;
            const int mine = *reversiCellOf(*pa);
            EXPECT_EQ(own & std::uint64_t{1} << mine, 0u) << "it stepped on its own bomb";
            if (bombs & std::uint64_t{1} << mine)
                break; // one of the games ends here
            a.press(*pa);
            b.press(*pb);
        }
    }
    EXPECT_GT(compared, 200);
}

// The computer against itself through the real scene: a round always ends on
// a bomb the other side hid, never on one of the loser's own, and over many
// rounds its bombs go everywhere.
TEST(ReversiEngine, LosesOnlyOnTheOtherSidesBombs) {
    const auto engine = makeReversiEngine();
    std::set<int> hiddenAt;
    int wins[3] = {0, 0, 0};
    for (std::uint64_t round = 0; round < 300; ++round) {
        Table table("Reversi", static_cast<std::int64_t>(round));
        std::array<std::uint64_t, 3> hid{};
        std::optional<int> last;
        for (int i = 0; i < 100 && !engine->outcome(table.game()).over; ++i) {
            const int side = engine->toMove(table.game());
            ASSERT_TRUE(side == 1 || side == 2);
            const auto press = engine->plan(table.game(), Level::Normal, round * 1000 + i)();
            ASSERT_TRUE(press);
            const int cell = *reversiCellOf(*press);
            if (reversiViewOf(reversiOf(table)).hidden < reversiBombs) {
                hid[static_cast<std::size_t>(side)] |= std::uint64_t{1} << cell;
                hiddenAt.insert(cell);
            }
            last = cell;
            table.press(*press);
        }
        const Outcome o = engine->outcome(table.game());
        ASSERT_TRUE(o.over);
        ASSERT_TRUE(o.winner == 1 || o.winner == 2);
        ++wins[o.winner];
        const std::uint64_t at = std::uint64_t{1} << *last;
        EXPECT_NE(hid[static_cast<std::size_t>(o.winner)] & at, 0u) << "round " << round;
        EXPECT_EQ(hid[static_cast<std::size_t>(3 - o.winner)] & at, 0u)
            << "round " << round << ": the loser stepped on its own bomb";
        EXPECT_EQ(std::popcount(hid[1]), 2) << "both bombs of a side under one cell";
        EXPECT_EQ(std::popcount(hid[2]), 2) << "both bombs of a side under one cell";
    }
    EXPECT_GE(hiddenAt.size(), 60u);
    EXPECT_GT(wins[1], 90);
    EXPECT_GT(wins[2], 90);
}

// A hint points at no cell: nothing a side may know makes one better.
TEST(ReversiEngine, AHintSaysItIsLuck) {
    const auto engine = makeReversiEngine();
    Table table("Reversi");
    for (int i = 0; i < 5; ++i) {
        const Advice advice = engine->advise(table.game(), 3);
        EXPECT_FALSE(advice.press);
        EXPECT_FALSE(advice.note.empty());
        table.press(reversiOperation(i));
    }
}

} // namespace
} // namespace quince::testing
