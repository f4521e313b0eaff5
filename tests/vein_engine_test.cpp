// The computer's partner in twenty-one, through the real scene.

#include "engine_match.hpp"
#include "games/numbers/engines.hpp"
#include "games/numbers/vein.hpp"
#include "games/numbers/vein_engine.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// A fresh game of the real scene, loaded and one frame on, so each Table starts from an untouched
// count and shares nothing with another.
struct Table {
    Table() : host(platform, sceneTable()) {
        host.load("Veintiuno");
        host.frame();
    }
    const Vein& game() const { return dynamic_cast<const Vein&>(*host.scene()->game()); }
    // The whole game as plain numbers; handing one table's row to another's setGameState puts both
    // at the same point of play.
    std::vector<std::int32_t> row() const { return host.scene()->gameState(); }
    // Done means only that the button could be pressed, not that the rules took the number or the
    // pass: refused moves come through here too. The frame lets the scene act on the press before
    // anyone reads it.
    void press(std::string_view op) {
        ASSERT_EQ(host.press(op), Host::Press::Done) << op;
        host.frame();
    }

    // Declared before host, which is built on it and so must be constructed after it and destroyed
    // before it.
    SimulatedPlatform platform;
    Host host;
};

// EXPECT rather than ASSERT, so one wrong step reports every field that differs.
void expectSame(const VeinTurn& a, const VeinTurn& b, int step) {
    EXPECT_EQ(a.side, b.side) << "step " << step;
    EXPECT_EQ(a.taken, b.taken) << "step " << step;
    EXPECT_EQ(a.mine, b.mine) << "step " << step;
    EXPECT_EQ(a.theirs, b.theirs) << "step " << step;
    EXPECT_EQ(a.armed, b.armed) << "step " << step;
    EXPECT_EQ(a.opened, b.opened) << "step " << step;
    EXPECT_EQ(a.mayPass, b.mayPass) << "step " << step;
}

// Random presses of both buttons, refused ones among them, and the engine's:
// after every press the turn the engine keeps, stepped on its own, must be the
// game's, and the game must take a number or a pass exactly when the engine's
// turn says it would.
TEST(VeinEngine, ItsTurnPlaysAsTheGameDoesPressForPress) {
    const auto engine = makeVeintiunoEngine();
    std::uint64_t dice = 3;
    // A number from 0 to bound - 1, so bound must not be 0. The multiplication wraps at 64 bits by
    // design, and the fixed start makes every run play the same presses.
    const auto below = [&dice](std::uint32_t bound) {
        dice = dice * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((dice >> 33) % bound);
    };
    int refusedPasses = 0;
    int refusedTakes = 0;
    for (int round = 0; round < 60; ++round) {
        Table table;
        // A second game to try presses on, so that the one being played is not moved by them.
        Table probe;
        VeinTurn model;
        for (int step = 0; step < 200; ++step) {
            // Checks the press of the step before; at step 0, that a default VeinTurn is the turn
            // of a freshly loaded game.
            expectSame(veinTurnOf(table.game()), model, step);
            ASSERT_EQ(engine->toMove(table.game()), model.over() ? 0 : model.side);
            ASSERT_EQ(engine->outcome(table.game()).over, model.over());
            EXPECT_EQ(engine->outcome(table.game()).winner, 0);
            for (const std::string_view op : {"apretar", "pasar"}) {
                // Set back before each button, or the pass would be tried on the state the number
                // press left behind.
                probe.host.scene()->setGameState(table.row());
                probe.press(op);
                const VeinTurn after = veinTurnOf(probe.game());
                if (op == "apretar")
                    EXPECT_EQ(after.taken > model.taken, model.canTake()) << "step " << step;
                else
                    EXPECT_EQ(after.side != model.side, model.canPass()) << "step " << step;
            }
            // Left only after the probes, so both buttons are tried on a finished count as well.
            if (model.over())
                break;
            std::string_view op = below(2) == 0 ? "apretar" : "pasar";
            // Two presses in three are the engine's, which must do something; the rest stay
            // random, and so bring in the refused ones.
            if (below(3) != 0) {
                const auto press = engine->plan(table.game(), Level::Normal, below(1000))();
                ASSERT_TRUE(press);
                // op outlives press, so it is pointed at a literal and not at what press holds.
                op = *press == "apretar" ? "apretar" : "pasar";
                EXPECT_TRUE(*press == "apretar" ? model.canTake() : model.canPass())
                    << "the engine pressed " << *press << ", which does nothing, step " << step;
            } else {
                // Counts only passes refused for mayPass, with armed and opened both set; a pass
                // that fails on either of those is left out.
                refusedPasses += op == "pasar" && model.armed && model.opened && !model.mayPass;
                refusedTakes += op == "apretar" && !model.canTake();
            }
            // Game and model get the same press even when it is refused, so take() and pass() must
            // themselves treat a refused one as the game does.
            table.press(op);
            if (op == "apretar")
                model.take();
            else
                model.pass();
        }
        ASSERT_TRUE(model.over()) << "round " << round;
    }
    // Without enough refused presses the comparison above would say little about them.
    EXPECT_GT(refusedPasses, 5);
    EXPECT_GT(refusedTakes, 5);
}

TEST(VeinEngine, MovesAreTheTwoButtonsAndThereIsOneLevel) {
    const auto engine = makeVeintiunoEngine();
    EXPECT_TRUE(engine->isMove("apretar"));
    EXPECT_TRUE(engine->isMove("pasar"));
    EXPECT_FALSE(engine->isMove("Informacion"));
    EXPECT_FALSE(engine->isMove("Intro"));
    EXPECT_FALSE(engine->hasLevel(Level::Facil));
    EXPECT_TRUE(engine->hasLevel(Level::Normal));
    EXPECT_FALSE(engine->hasLevel(Level::Dificil));
}

// The computer counting with itself: every turn has a length the rules allow,
// the count ends at twenty-one with nobody winning, and each length allowed is
// taken about as often as the others.
TEST(VeinEngine, CountsToTheEndInTurnsOfEveryLengthAllowed) {
    const auto engine = makeVeintiunoEngine();
    // How often each length followed each length of the turn before (0 for
    // the first turn).
    std::map<std::pair<int, int>, int> seen;
    // The seed is game * 1000 + i with i below 100, so no two plans share one: game 2, press 5
    // gives 2005.
    for (std::uint64_t game = 0; game < 300; ++game) {
        Table table;
        int before = 0;
        int turnStart = 0;
        int side = 1;
        for (int i = 0; i < 100 && !engine->outcome(table.game()).over; ++i) {
            ASSERT_EQ(engine->toMove(table.game()), side);
            const auto press = engine->plan(table.game(), Level::Normal, game * 1000 + i)();
            ASSERT_TRUE(press);
            table.press(*press);
            const VeinTurn now = veinTurnOf(table.game());
            // A turn ends when the side changes or the count does. Its length is what was taken
            // since it began: from 3 taken to 5 is a turn of 2.
            if (now.side != side || now.over()) {
                const int length = now.taken - turnStart;
                EXPECT_GE(length, 1);
                EXPECT_LE(length, 3);
                // The last turn may be cut short by the end of the numbers, so it is neither held
                // to the rule nor counted.
                if (!now.over()) {
                    EXPECT_NE(length, before) << "a turn as long as the one before it";
                    ++seen[{before, length}];
                }
                before = length;
                turnStart = now.taken;
                side = now.side;
            }
        }
        const Outcome o = engine->outcome(table.game());
        ASSERT_TRUE(o.over);
        EXPECT_EQ(o.winner, 0);
        EXPECT_EQ(engine->toMove(table.game()), 0);
        EXPECT_EQ(veinTurnOf(table.game()).taken, VeinTurn::numbers);
        // With the count over, the plan still runs but gives no press.
        EXPECT_FALSE(engine->plan(table.game(), Level::Normal, 1)());
    }
    const std::map<int, std::vector<int>> allowed{
        {0, {1, 2, 3}}, {1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (const auto& [before, lengths] : allowed) {
        int all = 0;
        for (const int l : lengths)
            all += seen[{before, l}];
        for (const int l : lengths) {
            const int n = seen[{before, l}];
            // Within 30% of an even share, in whole numbers. For 300 first turns and three lengths
            // the share is 100: n * 30 must lie between 2100 and 3900, so n from 71 to 129. A
            // length that never came reads as 0 and fails here.
            EXPECT_GT(n * static_cast<int>(lengths.size()) * 10, all * 7)
                << "after " << before << ", " << l << " came " << n << " times in " << all;
            EXPECT_LT(n * static_cast<int>(lengths.size()) * 10, all * 13)
                << "after " << before << ", " << l << " came " << n << " times in " << all;
        }
    }
}

// Player 2 takes the count over from wherever the person left it, refused
// pass included, and still finds a press that does something.
TEST(VeinEngine, TakesOverInTheMiddleOfATurn) {
    const auto engine = makeVeintiunoEngine();
    // Each leaves player 2 in the middle of a turn. After the first two a pass has just been
    // refused, so a number is needed; in the third, two numbers follow a turn of three, a third
    // would be refused and only the pass is left.
    const std::vector<std::vector<std::string_view>> openings{
        {"apretar", "pasar", "apretar", "pasar"}, // 1 then a refused pass at 1
        {"apretar", "apretar", "pasar", "apretar", "apretar", "pasar"},   // 2, refused at 2
        {"apretar", "apretar", "apretar", "pasar", "apretar", "apretar"}, // 3, then 2
    };
    for (const auto& opening : openings) {
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            Table table;
            for (const std::string_view op : opening)
                table.press(op);
            // A refused pass leaves the turn where it was, so it must still be player 2's.
            ASSERT_EQ(engine->toMove(table.game()), 2);
            const VeinTurn before = veinTurnOf(table.game());
            const auto press = engine->plan(table.game(), Level::Normal, seed)();
            ASSERT_TRUE(press);
            EXPECT_TRUE(*press == "apretar" ? before.canTake() : before.canPass()) << *press;
        }
    }
}

} // namespace
} // namespace quince::testing
