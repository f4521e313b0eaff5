// Undo and saving keep a game's state() as the scene's row of integers and put
// it back later, which works only if state() holds everything the rules
// remember. So one game plays a prefix, keeps its row, wanders off at random,
// gets the row back and plays a suffix; a second game plays just the prefix and
// the same suffix. Had state() left out a field that the rules read, the
// detour's value of it would still be there and the two games would part.

#include "games/registry.hpp"
#include "shell/host.hpp"
#include "shell/random.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quince::testing {
namespace {

TEST(KeptState, EveryGameGivesItsStateAndTakesItBack) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    for (const GameEntry& entry : gameTable()) {
        if (entry.column == MenuColumn::None)
            continue; // the menu and the records are no game
        ASSERT_TRUE(host.load(entry.scene));
        Scene& scene = *host.scene();
        const std::vector<std::int32_t> row = scene.gameState();
        EXPECT_FALSE(row.empty()) << entry.scene << " gives no state";
        EXPECT_TRUE(scene.setGameState(row)) << entry.scene << " takes no state back";
    }
}

// What a player can press without leaving the scene or covering the board
// with the rules: the rules panel is an element, and elements are not state.
std::vector<std::string> playOperations(const Scene& scene) {
    std::set<std::string> ops;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (e.kind() == ElementKind::Button)
            ops.insert(static_cast<const Button&>(e).operation());
    });
    std::vector<std::string> play;
    for (const std::string& op : ops) {
        if (!op.empty() && op != "Intro" && op != "Informacion" && !findOperation(op))
            play.push_back(op);
    }
    return play;
}

struct Player {
    SimulatedPlatform platform;
    Host host{platform, sceneTable()};

    void play(const std::vector<std::string>& presses) {
        for (const std::string& op : presses) {
            host.press(op);
            host.frame();
        }
    }
    std::vector<std::int32_t> row() const { return host.scene()->gameState(); }
};

class KeptStateTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(KeptStateTest, PuttingTheKeptStateBackResumesTheGameFromThere) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Player detoured, straight;
        ASSERT_TRUE(detoured.host.load(GetParam()) && straight.host.load(GetParam()));
        const std::vector<std::string> ops = playOperations(*straight.host.scene());
        ASSERT_FALSE(ops.empty());
        RandomSource random(seed);
        const auto presses = [&](int count) {
            std::vector<std::string> out;
            for (int i = 0; i < count; ++i) {
                const auto pick = random.randomBetween(0, static_cast<std::int32_t>(ops.size()));
                out.push_back(ops[static_cast<std::size_t>(pick)]);
            }
            return out;
        };
        const auto prefix = presses(random.randomBetween(0, 60));
        const auto detour = presses(random.randomBetween(1, 60));
        const auto suffix = presses(60);

        detoured.play(prefix);
        straight.play(prefix);
        const std::vector<std::int32_t> kept = detoured.row();
        detoured.play(detour);
        ASSERT_TRUE(detoured.host.scene()->setGameState(kept));
        ASSERT_EQ(detoured.row(), kept) << "seed " << seed;
        detoured.play(suffix);
        straight.play(suffix);
        ASSERT_EQ(detoured.row(), straight.row()) << "seed " << seed;
    }
}

// The games that draw from the clock are left out: the detour moves one
// game's clock on, and the two would draw different numbers.
INSTANTIATE_TEST_SUITE_P(GamesWithoutChance, KeptStateTest,
                         ::testing::Values("Tateti", "Tateti5", "CuLinea", "MolinoOri", "Molino",
                                           "Reversi", "Papa", "Veintiuno", "Solito", "UnoSolo",
                                           "Luces"),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace quince::testing
