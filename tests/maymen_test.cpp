#include "draw_control.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quince::testing {
namespace {

class MayMenTest : public SceneTest {
protected:
    void SetUp() override { load("MayorMenor"); }

    std::int32_t shown() {
        frame();
        return std::stoi(text("txtNum"));
    }
    // Otra partida pressed when the draw gives `digit`. A start never draws the
    // digit already shown, so when that is `digit` a first start moves away.
    void newGameShowing(std::int32_t digit) {
        if (shown() == digit) {
            moveClockToDigit(platform.clock, (digit + 1) % 10);
            press("start");
        }
        moveClockToDigit(platform.clock, digit);
        press("start");
        ASSERT_EQ(shown(), digit);
    }
    // A guess whose new digit is `next`.
    void guess(std::string_view op, std::int32_t next) {
        moveClockToDigit(platform.clock, next);
        press(op);
        frame();
    }
    bool red() const {
        return static_cast<const TextLabel&>(field("txtNum")).colour() == colours::red;
    }
    bool black() const {
        return static_cast<const TextLabel&>(field("txtNum")).colour() == colours::black;
    }
};

TEST_F(MayMenTest, TheFirstDigitAfterEnteringIsNeverZero) {
    // Entering at a tick that draws 0: the draw is refused, as it equals the 0 the
    // new game holds, and the next tick with another digit gives the first one.
    const std::int64_t tick = moveClockToDigit(platform.clock, 0);
    load("MayorMenor");
    EXPECT_EQ(shown(), firstOtherDigitAfter(tick, 0));
    EXPECT_TRUE(black());
    EXPECT_FALSE(visible("bomba"));
    EXPECT_EQ(text("txtCont"), "0");
}

TEST_F(MayMenTest, EveryGuessIsRightOrLostAndNineAndZeroHaveOneWayOnly) {
    struct Case {
        std::int32_t from;
        std::string_view op;
        std::int32_t next;
        bool lost;
    };
    const std::array<Case, 8> cases{{
        {9, "mayor", 0, true},
        {9, "mayor", 8, true},
        {0, "menor", 1, true},
        {0, "menor", 9, true},
        {0, "mayor", 1, false},
        {9, "menor", 8, false},
        {4, "mayor", 5, false},
        {4, "menor", 5, true},
    }};
    for (const Case& c : cases) {
        load("MayorMenor");
        newGameShowing(c.from);
        guess(c.op, c.next);
        const std::string what =
            std::to_string(c.from) + " " + std::string(c.op) + " " + std::to_string(c.next);
        EXPECT_EQ(text("txtNum"), std::to_string(c.next)) << what << ": the new digit is shown";
        EXPECT_EQ(visible("bomba"), c.lost) << what;
        EXPECT_EQ(red(), c.lost) << what;
        EXPECT_EQ(black(), !c.lost) << what;
        EXPECT_EQ(text("txtCont"), c.lost ? "0" : "1") << what;
    }
}

TEST_F(MayMenTest, ALostGameKeepsItsCountAndIgnoresGuesses) {
    newGameShowing(3);
    guess("mayor", 5);
    guess("menor", 1);
    guess("mayor", 0);
    ASSERT_TRUE(visible("bomba"));
    EXPECT_EQ(text("txtCont"), "2");
    EXPECT_EQ(text("txtNum"), "0");
    for (const std::string_view op : {"mayor", "menor", "mayor"}) {
        guess(op, 7);
        EXPECT_EQ(text("txtNum"), "0");
        EXPECT_EQ(text("txtCont"), "2");
        EXPECT_TRUE(red());
        EXPECT_TRUE(visible("bomba"));
    }

    // A new game from the lost one: its first digit differs from the 0 shown.
    const std::int64_t tick = moveClockToDigit(platform.clock, 0);
    press("start");
    EXPECT_EQ(shown(), firstOtherDigitAfter(tick, 0));
    EXPECT_EQ(text("txtCont"), "0");
    EXPECT_TRUE(black());
    EXPECT_FALSE(visible("bomba"));
    guess("menor", 0);
    EXPECT_EQ(text("txtCont"), "1") << "guesses count again";
}

TEST_F(MayMenTest, ADrawOfTheShownDigitWaitsForTheNextTick) {
    newGameShowing(4);
    // The tick would draw 4 again: the guess goes on to the next tick that does not.
    const std::int64_t tick = moveClockToDigit(platform.clock, 4);
    const std::int32_t next = firstOtherDigitAfter(tick, 4);
    press("mayor");
    EXPECT_EQ(shown(), next);
    EXPECT_EQ(visible("bomba"), next < 4);
}

} // namespace
} // namespace quince::testing
