#include "committed_script.hpp"
#include "scene_fixture.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quince::testing {
namespace {

class VeinTest : public SceneTest {
protected:
    void SetUp() override {
        load("Veintiuno");
        untaken = number(0).colour();
    }

    // 'n' presses the number button, 'p' passes; blanks only part turns.
    void play(std::string_view moves) {
        for (const char move : moves) {
            if (move == 'n')
                press("apretar");
            else if (move == 'p')
                press("pasar");
        }
    }
    const ImageElement& number(int k) const {
        const DisplayObject& e = field("Num", k);
        EXPECT_EQ(e.kind(), ElementKind::Image);
        return static_cast<const ImageElement&>(e);
    }
    // Who took each number so far: R (player 1), B (player 2), then the
    // untaken numbers are left out.
    std::string colours() const {
        std::string taken;
        for (int k = 0; k < 21; ++k) {
            const Colour c = number(k).colour();
            if (c == quince::colours::red)
                taken += 'R';
            else if (c == quince::colours::blue)
                taken += 'B';
            else if (c == untaken)
                taken += '-';
            else
                taken += '?';
        }
        return taken.substr(0, taken.find_last_not_of('-') + 1);
    }
    std::string turn() {
        frame();
        return text("txtTurno");
    }

    Colour untaken;
};

// Sequences of presses and passes, and whose turn it is afterwards.
TEST_F(VeinTest, TurnsFollowTheOpponentsLastTurn) {
    struct Case {
        std::string_view moves;
        std::string_view turn;
        std::string_view colours;
    };
    const std::vector<Case> cases{
        {"", "1", ""},
        {"p", "1", ""}, // no number taken yet
        // The first turn is free: one, two or three numbers.
        {"np", "2", "R"},
        {"nnp", "2", "RR"},
        {"nnnp", "2", "RRR"},
        {"nnnnp", "2", "RRR"}, // three at most
        {"np p", "2", "R"},    // a pass needs a number press first
        // After a turn of three: one or two.
        {"nnnp np", "1", "RRRB"},
        {"nnnp nnp", "1", "RRRBB"},
        {"nnnp nnnp", "1", "RRRBB"},
        // After a turn of one: two or three.
        {"np np", "2", "RB"},
        {"np npp", "2", "RB"},
        {"np np np", "1", "RBB"}, // refused, then one more and passed
        {"np nnnp", "1", "RBBB"},
        {"np nnnnp", "1", "RBBB"},
        // After a turn of two: one or three.
        {"nnp nnp", "2", "RRBB"},
        {"nnp np", "1", "RRB"},
        {"nnp nnp np", "1", "RRBBB"},
        {"nnp nnnnp", "1", "RRBBB"},
        // Player 1 is held to it as well, by the turn just before only.
        {"nnnp np np", "1", "RRRBR"},
        {"nnnp np nnp nnp", "2", "RRRBRRBB"},
    };
    for (const auto& c : cases) {
        load("Veintiuno");
        play(c.moves);
        EXPECT_EQ(turn(), c.turn) << "moves '" << c.moves << "'";
        EXPECT_EQ(colours(), c.colours) << "moves '" << c.moves << "'";
    }
}

TEST_F(VeinTest, CountEndsAtTwentyOneAndTheButtonGoesDead) {
    // Refused passes on the way: two after two, and one after one.
    play("nnnp nnp nnppnp np npnp np nnnp nnp np nnp n");
    ASSERT_EQ(colours(), "RRRBBRRRBRRBRRRBBRBBR");
    play("nnn");
    EXPECT_EQ(colours(), "RRRBBRRRBRRBRRRBBRBBR");
    // Player 1 took the 21 and may still pass; player 2's press then does
    // not count, so the pass after it is refused.
    play("p");
    EXPECT_EQ(turn(), "2");
    play("np");
    EXPECT_EQ(turn(), "2");
}

TEST_F(VeinTest, InformationHidesTheButtonsUntilPressedAgain) {
    play("n");
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("apretar"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    play("p");
    EXPECT_EQ(turn(), "2");
    EXPECT_EQ(colours(), "R");
}

TEST_F(VeinTest, CommittedScriptCountsToTheEnd) {
    playCommittedScript(host, platform, "Veintiuno.qs");
    EXPECT_EQ(colours(), "RRRBBRRRBRRBRRRBBRBBR");
}

} // namespace
} // namespace quince::testing
