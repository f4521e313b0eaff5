#include "play/session.hpp"
#include "scene_fixture.hpp"
#include "shell/random.hpp"

#include <array>
#include <cstdlib>
#include <set>

namespace quince::testing {
namespace {

using Pattern = std::array<bool, 25>;

class LucesTest : public SceneTest {
protected:
    void SetUp() override { load("Luces"); }

    void light(int i) { press("Boton" + std::to_string(i)); }
    // Lights are redrawn at the frame refresh; each shows exactly one marker.
    Pattern lights() {
        frame();
        Pattern on{};
        for (int i = 0; i < 25; ++i) {
            on[static_cast<std::size_t>(i)] = visible("Amarillo", i);
            EXPECT_NE(visible("Amarillo", i), visible("Blanco", i)) << "light " << i;
        }
        return on;
    }
    std::string count() {
        frame();
        return text("txtPuntaje");
    }
};

// The light and those next to it on the 5 x 5 grid, worked out from rows and
// columns rather than from the numbering.
std::set<int> neighbourhood(int i) {
    std::set<int> lights{i};
    const int row = i / 5, column = i % 5;
    for (int other = 0; other < 25; ++other) {
        if (std::abs(other / 5 - row) + std::abs(other % 5 - column) == 1)
            lights.insert(other);
    }
    return lights;
}

std::set<int> switched(const Pattern& before, const Pattern& after) {
    std::set<int> changed;
    for (int i = 0; i < 25; ++i) {
        if (before[static_cast<std::size_t>(i)] != after[static_cast<std::size_t>(i)])
            changed.insert(i);
    }
    return changed;
}

TEST_F(LucesTest, StartPatternIsOneSourceSeededWithTheTicks) {
    for (const std::int64_t at : {0, 4, 9000}) {
        platform.clock.wait(at - platform.clock.ticks());
        load("Luces");
        RandomSource source(static_cast<std::uint64_t>(at));
        Pattern expected{};
        for (auto& on : expected)
            on = source.randomBetween(0, 2) == 1;
        EXPECT_EQ(lights(), expected) << "seed " << at;
        EXPECT_EQ(count(), "0");
        load("Luces");
        EXPECT_EQ(lights(), expected) << "the same tick draws the same pattern";
    }
}

TEST_F(LucesTest, OpensOnThePlayPanel) {
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    EXPECT_EQ(count(), "0");
}

// Corners switch 3 lights, edges 4 and inner lights 5, never one across the end
// of a row (4 and 5, 9 and 10 ...); a second press puts them all back.
TEST_F(LucesTest, EachPressSwitchesTheLightAndItsGridNeighbours) {
    int presses = 0;
    for (int i = 0; i < 25; ++i) {
        const int row = i / 5, column = i % 5;
        const std::size_t edges =
            (row == 0 || row == 4 ? 1u : 0u) + (column == 0 || column == 4 ? 1u : 0u);
        const Pattern before = lights();
        light(i);
        const std::set<int> changed = switched(before, lights());
        EXPECT_EQ(changed, neighbourhood(i)) << "light " << i;
        EXPECT_EQ(changed.size(), 5 - edges) << "light " << i;
        EXPECT_EQ(count(), std::to_string(++presses));
        light(i);
        EXPECT_EQ(lights(), before) << "light " << i << " pressed twice";
        EXPECT_EQ(count(), std::to_string(++presses));
    }
}

TEST_F(LucesTest, InformationKeepsPatternAndCount) {
    light(7);
    light(18);
    const Pattern before = lights();
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("Boton7"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_EQ(lights(), before);
    EXPECT_EQ(count(), "2");
}

TEST_F(LucesTest, NewGameStartsTheCountAgain) {
    light(3);
    ASSERT_EQ(count(), "1");
    press("Luces");
    EXPECT_EQ(count(), "0");
}

// The play layer tells a player at once when the board on show cannot be
// switched off (three deals in four), and again after each press on it; a
// board that can be says nothing.
TEST(LucesDeadEnd, ABoardWithNoSolutionSaysSoAtOnceAndAfterEachPress) {
    constexpr std::string_view dead =
        "Este tablero no tiene soluci\u00f3n: \u00abNueva\u00bb reparte otro";
    bool sawDead = false, sawSolvable = false;
    for (std::int64_t tick = 0; tick < 40 && !(sawDead && sawSolvable); ++tick) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        play::Session session(host, platform);
        platform.clock.wait(tick * 37);
        ASSERT_TRUE(host.load("Luces"));
        session.frame();
        const std::optional<Advice> hint = session.hint();
        ASSERT_TRUE(hint.has_value());
        if (hint->solvable) {
            sawSolvable = true;
            EXPECT_EQ(session.note(), "") << "a board that can be solved says nothing";
            continue;
        }
        sawDead = true;
        EXPECT_EQ(session.note(), dead);
        platform.clock.wait(play::Session::noteMs + 1);
        session.frame();
        ASSERT_EQ(session.note(), "");
        ASSERT_EQ(session.press("Boton12"), Host::Press::Done);
        EXPECT_EQ(session.note(), dead) << "said again after a press";
    }
    EXPECT_TRUE(sawDead && sawSolvable);
}

} // namespace
} // namespace quince::testing
