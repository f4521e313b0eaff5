// Undo and redo against random play in every scene: after each step an undo
// gives back exactly the dump before it and a redo exactly the one after it;
// where a scene allows no undo, undo is refused and changes nothing.

#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/snapshot.hpp"
#include "script/script.hpp"
#include "shell/random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// The operations a player could press now: the visible buttons, less those
// that leave the scene (whose history then begins afresh by design).
std::vector<std::string> pressable(const Scene& scene) {
    std::set<std::string> ops;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (e.kind() == ElementKind::Button && e.visible())
            ops.insert(static_cast<const Button&>(e).operation());
    });
    for (const GameEntry& game : gameTable())
        ops.erase(std::string(game.operation));
    // The play layer's own keys are no moves (and the computer as a player
    // answers in frames of its own, which a test of one press at a time does
    // not follow).
    for (const std::string_view own :
         {play::Session::undoOperation, play::Session::redoOperation,
          play::Session::resumeOperation, play::Session::hintOperation,
          play::Session::playerOperation, play::Session::soundOperation,
          std::string_view("Velmora"), std::string_view("")})
        ops.erase(std::string(own));
    return {ops.begin(), ops.end()};
}

TEST(UndoProperty, EveryStepComesBackExactlyAndGoesForwardExactly) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SimulatedPlatform platform;
            Host host(platform, sceneTable());
            play::Session session(host, platform);
            host.load(game.scene);
            session.frame();
            // The same game played without undo: after every undo and redo the
            // first must go on exactly as this one, private fields and all.
            SimulatedPlatform shadowPlatform;
            Host shadowHost(shadowPlatform, sceneTable());
            play::Session shadow(shadowHost, shadowPlatform);
            shadowHost.load(game.scene);
            shadow.frame();
            RandomSource random(seed);
            int steps = 0;
            for (int i = 0; i < 150; ++i) {
                const auto ops = pressable(*host.scene());
                if (ops.empty())
                    break;
                const std::string op = ops[static_cast<std::size_t>(
                    random.randomBetween(0, static_cast<std::int32_t>(ops.size())))];
                // Frames between inputs until one changes nothing, as the app
                // always has them: what the last step shows (a win, then its
                // score) is on screen before the next press.
                for (int f = 0; f < 5; ++f) {
                    const play::Snapshot was = play::capture(*host.scene());
                    session.frame();
                    shadow.frame();
                    if (play::capture(*host.scene()) == was)
                        break;
                }
                const std::string before = dumpState(host, platform);
                const play::Snapshot whole = play::capture(*host.scene());
                session.press(op);
                shadow.press(op);
                for (int f = random.randomBetween(0, 3); f > 0; --f) {
                    session.frame();
                    shadow.frame();
                }
                const int ms = random.randomBetween(0, 40);
                platform.clock.wait(ms);
                shadowPlatform.clock.wait(ms);
                const std::string after = dumpState(host, platform);
                ASSERT_EQ(after, dumpState(shadowHost, shadowPlatform))
                    << game.scene << " seed " << seed << " step " << i << " " << op
                    << ": the game went on differently after an undo and a redo";
                if (!game.undo) {
                    EXPECT_FALSE(session.undo()) << game.scene;
                    EXPECT_EQ(dumpState(host, platform), after)
                        << game.scene << ": a refused undo changed the game";
                    continue;
                }
                // A press may change only what no field shows; it is a step
                // all the same, and this test looks only at what fields show.
                // The rules opening or closing is no step at all.
                if (after == before || op == play::Session::rulesOperation)
                    continue;
                ++steps;
                ASSERT_TRUE(session.undo()) << game.scene << " " << op;
                ASSERT_EQ(dumpState(host, platform), before)
                    << game.scene << " seed " << seed << " step " << i << " " << op;
                ASSERT_TRUE(play::capture(*host.scene()) == whole)
                    << game.scene << " seed " << seed << " step " << i << " " << op
                    << ": undo left the game's own fields as they were after the step";
                ASSERT_TRUE(session.redo()) << game.scene << " " << op;
                ASSERT_EQ(dumpState(host, platform), after)
                    << game.scene << " seed " << seed << " step " << i << " " << op;
                session.frame();
                shadow.frame();
            }
            if (game.undo) {
                EXPECT_GT(steps, 0) << game.scene << ": random play made no step at all";
            }
        }
    }
}

} // namespace
} // namespace quince::testing
