#include "committed_script.hpp"
#include "scene_fixture.hpp"

#include "shell/random.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

struct Throw {
    int a, b;
};

class PresoTest : public SceneTest {
protected:
    // Moves the clock on to the first tick whose throw is a + b, so that the
    // next throw the game makes is that one.
    void nextThrowIs(Throw t) {
        const std::int64_t now = platform.clock.ticks();
        std::int64_t tick = now;
        for (;; ++tick) {
            RandomSource source(static_cast<std::uint64_t>(tick));
            const int a = source.randomBetween(1, 7);
            if (a == t.a && source.randomBetween(1, 7) == t.b)
                break;
        }
        platform.clock.wait(tick - now);
    }
    void startWith(Throw t) {
        nextThrowIs(t);
        load("Preso");
        ASSERT_EQ(dice(), show(t));
    }
    void bars(const std::vector<int>& numbers) {
        for (int j : numbers)
            press("Apreto" + std::to_string(j));
    }

    // Bars 9 down to 3 opened one throw each, the last match drawing `last`.
    void openNineToThree(Throw last) {
        static constexpr std::array<std::pair<int, Throw>, 7> turns{{
            {9, {4, 4}},
            {8, {3, 4}},
            {7, {3, 3}},
            {6, {2, 3}},
            {5, {2, 2}},
            {4, {1, 2}},
            {3, {0, 0}},
        }};
        startWith({4, 5});
        for (const auto& [bar, next] : turns) {
            nextThrowIs(next.a == 0 ? last : next);
            bars({bar});
        }
        ASSERT_EQ(shownBars(), "3456789");
        ASSERT_EQ(dice(), show(last));
    }

    static std::string show(Throw t) { return std::to_string(t.a) + "+" + std::to_string(t.b); }
    std::string dice() const { return text("txtNumero1") + "+" + text("txtNumero2"); }
    // The numbers of the bars whose markers show, in order.
    std::string shownBars() const {
        std::string shown;
        for (int k = 0; k < 9; ++k) {
            if (visible("Rejas", k))
                shown += std::to_string(k + 1);
        }
        return shown;
    }
    void expectPlaying() const {
        EXPECT_FALSE(visible("Gano"));
        EXPECT_TRUE(visible("Dado1"));
        EXPECT_TRUE(visible("Dado2"));
    }
};

TEST_F(PresoTest, OpensWithAThrowAndEveryBarClosed) {
    startWith({3, 4});
    EXPECT_EQ(shownBars(), "");
    expectPlaying();
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
}

// One throw of 3 + 4 (or 2 + 3), the bars pressed, and what follows: the
// markers shown, and whether the dice were thrown again (to 6 + 6).
TEST_F(PresoTest, BarsAddUpToTheThrowOrGoOver) {
    struct Case {
        Throw first;
        std::vector<int> presses;
        std::string shown;
        bool thrown;
    };
    const std::vector<Case> cases{
        {{3, 4}, {7}, "7", true},
        {{3, 4}, {3}, "", false}, // waits for the rest of the throw
        {{3, 4}, {3, 4}, "34", true},
        {{3, 4}, {4, 2, 1}, "124", true},
        {{3, 4}, {5, 3}, "", false}, // 8 is over 7
        {{2, 3}, {8}, "", false},    // over with the first bar
        {{3, 4}, {3, 3}, "", false}, // an open bar counts once
        {{3, 4}, {3, 3, 4}, "34", true},
    };
    for (const auto& c : cases) {
        startWith(c.first);
        nextThrowIs({6, 6});
        bars(c.presses);
        const std::string pressed = ::testing::PrintToString(c.presses);
        EXPECT_EQ(shownBars(), c.shown) << pressed;
        EXPECT_EQ(dice(), c.thrown ? "6+6" : show(c.first)) << pressed;
        expectPlaying();
    }
}

TEST_F(PresoTest, GoingOverClosesTheBarsOfEarlierThrowsToo) {
    startWith({3, 4});
    nextThrowIs({2, 3});
    bars({7});
    ASSERT_EQ(shownBars(), "7");
    nextThrowIs({6, 6});
    bars({2, 4}); // 6 is over 5
    EXPECT_EQ(shownBars(), "");
    EXPECT_EQ(dice(), "2+3") << "the same throw stays";
    expectPlaying();

    // Bars 2 and 7 are closed again: they count when pressed.
    nextThrowIs({3, 4});
    bars({2, 3});
    EXPECT_EQ(shownBars(), "23");
    nextThrowIs({6, 6});
    bars({7});
    EXPECT_EQ(shownBars(), "237");
    EXPECT_EQ(dice(), "6+6");
}

TEST_F(PresoTest, OpenBarPressedAgainChangesNothing) {
    startWith({3, 4});
    nextThrowIs({2, 3});
    bars({7});
    nextThrowIs({6, 6});
    bars({7, 7}); // shown and matched already
    EXPECT_EQ(shownBars(), "7");
    EXPECT_EQ(dice(), "2+3");
    bars({2, 2}); // waiting for its throw
    EXPECT_EQ(shownBars(), "7");
    bars({3});
    EXPECT_EQ(shownBars(), "237");
    EXPECT_EQ(dice(), "6+6");
}

// With only bars 1 and 2 closed a throw of 7 can be neither made nor gone
// over; the first bar pressed for it closes every bar, as going over does.
TEST_F(PresoTest, ThrowOutOfReachOfTheClosedBarsClosesThemAll) {
    for (const int bar : {1, 2}) {
        openNineToThree({2, 5}); // matched: the next throw is drawn all the same
        nextThrowIs({6, 6});
        bars({bar});
        EXPECT_EQ(shownBars(), "") << "bar " << bar;
        EXPECT_EQ(dice(), "2+5");
        expectPlaying();
        bars({2, 5}); // all nine closed: 7 can be made again
        EXPECT_EQ(shownBars(), "25");
        EXPECT_EQ(dice(), "6+6");
    }
}

TEST_F(PresoTest, ClosedBarsThatJustReachTheThrowKeepTheGameGoing) {
    openNineToThree({1, 2});
    bars({1}); // bar 2 alone still makes the 3
    EXPECT_EQ(shownBars(), "3456789");
    EXPECT_EQ(dice(), "1+2");
}

TEST_F(PresoTest, OpeningTheLastBarsWinsAndLocksTheBoard) {
    openNineToThree({1, 2});
    nextThrowIs({5, 5});
    bars({1, 2});
    EXPECT_TRUE(visible("Gano"));
    EXPECT_FALSE(visible("Dado1"));
    EXPECT_FALSE(visible("Dado2"));
    EXPECT_EQ(shownBars(), "123456789");
    EXPECT_EQ(dice(), "5+5") << "the labels still get a fresh throw";

    nextThrowIs({6, 6});
    for (int bar = 1; bar <= 9; ++bar)
        bars({bar});
    frame();
    EXPECT_TRUE(visible("Gano"));
    EXPECT_EQ(shownBars(), "123456789");
    EXPECT_EQ(dice(), "5+5");

    press("Preso"); // a new game
    EXPECT_FALSE(visible("Gano"));
    EXPECT_EQ(shownBars(), "");
}

TEST_F(PresoTest, InformationHidesTheBarsUntilPressedAgain) {
    startWith({3, 4});
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("Apreto7"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    nextThrowIs({6, 6});
    bars({7});
    EXPECT_EQ(shownBars(), "7");
}

TEST_F(PresoTest, CommittedScriptPlaysToTheWin) {
    playCommittedScript(host, platform, "Preso.qs");
    EXPECT_TRUE(visible("Gano"));
    EXPECT_EQ(shownBars(), "123456789");
}

} // namespace
} // namespace quince::testing
