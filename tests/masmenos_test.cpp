#include "draw_control.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quince::testing {
namespace {

class MasMenosTest : public SceneTest {
protected:
    void SetUp() override { load("MasMenos"); }

    // Otra partida pressed when the draw gives `digit`: both buttons get it, as
    // their two draws fall within one tick.
    void newGame(std::int32_t digit) {
        moveClockToDigit(platform.clock, digit);
        press("start");
        frame();
    }
    // A press of button `k` whose new number is `next`.
    void push(int k, std::int32_t next) {
        moveClockToDigit(platform.clock, next);
        press("apreta" + std::to_string(k));
        frame();
    }
    // Which markers show, in the order ve1 re1 ve2 re2: '+', '-' or '.' for hidden.
    std::string markers() const {
        std::string out;
        for (const char* name : {"ve1", "re1", "ve2", "re2"})
            out += visible(name) ? (name[0] == 'v' ? '+' : '-') : '.';
        return out;
    }
    // Everything the player sees of a game.
    std::string screen() const {
        return text("txtTotal") + " " + text("txtE1") + " " + text("txtE2") + " " +
               text("txtcont") + " " + markers() + (visible("bom") ? " over" : "");
    }
};

TEST_F(MasMenosTest, ANewGameStartsAtZeroWithButtonOneMinusAndButtonTwoPlus) {
    newGame(6);
    EXPECT_EQ(screen(), "0 6 6 0 .-+.");
}

TEST_F(MasMenosTest, TheTotalMayReachTenButNotPassIt) {
    struct Press {
        int button;
        std::int32_t next;
    };
    struct Case {
        std::string_view name;
        std::vector<Press> presses; // from a new game with 9 on both buttons
        std::string_view total;
        bool over;
    };
    const std::array<Case, 4> cases{{
        {"up to 10", {{2, 0}, {2, 1}, {2, 5}}, "10", false}, // +9 -0 +1
        {"up to 11", {{2, 0}, {2, 2}, {2, 5}}, "11", true},  // +9 -0 +2
        {"down to -10", {{1, 0}, {1, 1}, {1, 5}}, "-10", false},
        {"down to -11", {{1, 0}, {1, 2}, {1, 5}}, "-11", true},
    }};
    for (const Case& c : cases) {
        newGame(9);
        for (const Press& p : c.presses)
            push(p.button, p.next);
        EXPECT_EQ(text("txtTotal"), c.total) << c.name;
        EXPECT_EQ(visible("bom"), c.over) << c.name;
        EXPECT_EQ(text("txtcont"), "3") << c.name;
        // A further press counts only while the game goes on.
        const std::string before = screen();
        push(1, 4);
        if (c.over)
            EXPECT_EQ(screen(), before) << c.name;
        else
            EXPECT_EQ(text("txtcont"), "4") << c.name;
    }
}

TEST_F(MasMenosTest, EachButtonFlipsItsOwnSignOnEveryPress) {
    newGame(3);
    push(1, 7); // -3
    EXPECT_EQ(screen(), "-3 7 3 1 +.+.");
    push(1, 2); // +7
    EXPECT_EQ(screen(), "4 2 3 2 .-+.") << "two presses of button 1: second minus first";
    push(2, 5); // +3
    EXPECT_EQ(screen(), "7 2 5 3 .-.-");
    push(2, 1); // -5
    EXPECT_EQ(screen(), "2 2 1 4 .-+.") << "two presses of button 2: first minus second";
}

TEST_F(MasMenosTest, ADrawnZeroStillCountsAsAPress) {
    newGame(0);
    push(1, 5);
    EXPECT_EQ(screen(), "0 5 0 1 +.+.");
    push(2, 8);
    EXPECT_EQ(screen(), "0 5 8 2 +..-");
}

TEST_F(MasMenosTest, TheEndIsFoundAtTheFrameAfterThePress) {
    newGame(9);
    push(2, 0);
    push(2, 9);
    moveClockToDigit(platform.clock, 6);
    press("apreta2"); // +9: 18
    EXPECT_FALSE(visible("bom")) << "not before the frame";
    frame();
    EXPECT_EQ(screen(), "18 9 6 3 .-.- over");
    push(1, 1);
    push(2, 1);
    EXPECT_EQ(screen(), "18 9 6 3 .-.- over") << "nothing moves once over";

    newGame(4);
    EXPECT_EQ(screen(), "0 4 4 0 .-+.");
    push(2, 1);
    EXPECT_EQ(screen(), "4 4 1 1 .-.-") << "the new game plays";
}

} // namespace
} // namespace quince::testing
