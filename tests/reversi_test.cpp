/*
 * Plays a two-player bomb game on a 64-cell board through its buttons and reads the outcome back
 * from the scene's labels, panels and markers. A round has two phases: four presses hide bombs,
 * then the players take turns uncovering cells until one hits a bomb and that player's counter
 * goes up. The same cell buttons serve both phases, so a test has to spend four presses on
 * placement before a press can uncover anything. The fixture loads the scene before a test starts,
 * and the helpers pair a press with a frame so that what is read has been redrawn.
 */
#include "scene_fixture.hpp"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// The bomb picture's colour tells the tests whether a bomb has been hit: transparent until then,
// opaque afterwards.
constexpr Colour transparent = Colour::bytes(0, 0, 0, 0);
constexpr Colour opaque = Colour::bytes(255, 255, 255, 255);

class ReversiTest : public SceneTest {
protected:
    void SetUp() override { load("Reversi"); }

    // A tap on cell k and the frame after it, as on screen: markers are drawn
    // by the frame refresh.
    void cell(int k) {
        press("A" + std::to_string(k));
        frame();
    }
    // Order matters: in a placement list the first two cells are player 1's and the last two
    // player 2's, and in play the turn passes with every plain cell newly uncovered.
    void cells(std::initializer_list<int> ks) {
        for (int k : ks)
            cell(k);
    }
    bool white(int k) const { return visible("Bla", k); }
    bool red(int k) const { return visible("Roj", k); }
    bool anyMarker() const {
        for (int k = 0; k < 64; ++k) {
            if (white(k) || red(k))
                return true;
        }
        return false;
    }
    // The cast is unchecked, so TxtTurno must remain a TextLabel in the scene; the same goes for
    // bomba as an ImageElement below.
    Colour turnColour() const { return static_cast<TextLabel&>(field("TxtTurno")).colour(); }
    Colour bombColour() const { return static_cast<ImageElement&>(field("bomba")).colour(); }
    std::string turn() const { return text("TxtTurno"); }
    std::string scoreOne() const { return text("TxtPunt1"); }
    std::string scoreTwo() const { return text("Txtpunt2"); }
};

TEST_F(ReversiTest, PlacementCountsDownAndHandsTheLastTwoBombsToPlayerTwo) {
    struct Step {
        std::string turn;
        Colour colour;
        std::string left;
    };
    // Before any press, then after each of the four.
    const std::array<Step, 5> steps{{{"1", colours::white, "4"},
                                     {"1", colours::white, "3"},
                                     {"2", colours::red, "2"},
                                     {"2", colours::red, "1"},
                                     {"1", colours::white, "0"}}};
    // Entry i of steps is the state after i presses: steps[2], after 7 and 19, expects turn "2"
    // with "2" bombs left.
    const std::array<int, 4> hidden{7, 19, 40, 63};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            cell(hidden[i - 1]);
        else
            frame();
        SCOPED_TRACE("after " + std::to_string(i) + " placement presses");
        EXPECT_EQ(turn(), steps[i].turn);
        EXPECT_EQ(turnColour(), steps[i].colour);
        EXPECT_EQ(text("txtCont"), steps[i].left);
        // Only the fourth press starts play: the count is 0, the turn is back with player 1, and
        // the score panel replaces confirmar.
        const bool playing = i == 4;
        EXPECT_EQ(visible("puntaje"), playing);
        EXPECT_EQ(visible("confirmar"), !playing);
        EXPECT_FALSE(anyMarker()) << "a hidden bomb is never drawn";
        EXPECT_EQ(bombColour(), transparent);
    }
}

TEST_F(ReversiTest, FourPressesOnOneCellHideASingleBomb) {
    // Repeats are not refused: each press uses up one of the four bombs, so the count still
    // reaches 0.
    cells({12, 12, 12, 12});
    EXPECT_EQ(text("txtCont"), "0");
    EXPECT_TRUE(visible("puntaje"));
    // Player 1 uncovers another cell safely; player 2 then finds the one bomb.
    cell(13);
    EXPECT_TRUE(white(13));
    // The plain cell 13 passed the turn, so this hit is counted for player 2.
    cell(12);
    EXPECT_EQ(bombColour(), opaque);
    EXPECT_EQ(scoreTwo(), "1");
    EXPECT_EQ(scoreOne(), "0");
}

TEST_F(ReversiTest, PlayersUncoverInTurnStartingWithPlayerOne) {
    // Bombs in the last four cells leave the low numbers free for plain moves.
    cells({60, 61, 62, 63});
    struct Step {
        int cell;
        bool white; // the marker the cell shows afterwards: white, else red
        std::string turn;
        Colour colour;
    };
    // An uncovered cell, one's own (0) or the other's (1), does nothing and
    // keeps the turn.
    const std::array<Step, 5> steps{{{0, true, "2", colours::red},
                                     {1, false, "1", colours::white},
                                     {0, true, "1", colours::white},
                                     {1, false, "1", colours::white},
                                     {2, true, "2", colours::red}}};
    // Player 1 takes 0 and player 2 takes 1; the next two presses change nothing, so cell 2 still
    // falls to player 1 and turns white.
    for (const Step& step : steps) {
        cell(step.cell);
        SCOPED_TRACE("cell " + std::to_string(step.cell));
        EXPECT_EQ(white(step.cell), step.white);
        EXPECT_EQ(red(step.cell), !step.white);
        EXPECT_EQ(turn(), step.turn);
        EXPECT_EQ(turnColour(), step.colour);
    }
}

// Whoever uncovers a bomb takes the count; the board freezes as it was drawn.
TEST_F(ReversiTest, ABombEndsTheRoundForThePresserOnly) {
    struct Case {
        std::vector<int> safe; // uncovered before the bomb
        std::string presser, one, two;
    };
    // With no safe cell first, player 1 hits the bomb; with cell 0 uncovered first, the turn has
    // passed and player 2 does.
    const std::array<Case, 2> cases{{{{}, "1", "1", "0"}, {{0}, "2", "0", "1"}}};
    for (const auto& c : cases) {
        // A fresh load puts the counters back to zero; otherwise the first case's point for player
        // 1 would still show in the second.
        load("Reversi");
        SCOPED_TRACE("bomb found by player " + c.presser);
        cells({60, 61, 62, 63});
        for (int k : c.safe)
            cell(k);
        cell(61);
        EXPECT_EQ(bombColour(), opaque);
        EXPECT_EQ(scoreOne(), c.one);
        EXPECT_EQ(scoreTwo(), c.two);
        EXPECT_EQ(turn(), c.presser) << "the turn does not pass on a bomb";
        EXPECT_FALSE(white(61) || red(61)) << "the bomb's cell stays covered";
        for (int k : c.safe)
            EXPECT_TRUE(white(k)) << "markers stay as they were";

        // Nothing more happens until the next round, not even on another bomb.
        cells({5, 62, 0, 61});
        frame(2);
        EXPECT_FALSE(white(5) || red(5));
        // Cells 62 and 61 both hold bombs, so a press that still counted would raise a counter
        // here.
        EXPECT_EQ(scoreOne(), c.one);
        EXPECT_EQ(scoreTwo(), c.two);
        EXPECT_EQ(turn(), c.presser);
        for (int k : c.safe)
            EXPECT_TRUE(white(k));
    }
}

TEST_F(ReversiTest, SiguienteInMidPlacementDiscardsTheBombsHidden) {
    // Three presses stop one short of play, with player 2 still owing a bomb.
    cells({5, 6, 7});
    ASSERT_EQ(turn(), "2");
    press("Siguiente");
    frame();
    EXPECT_EQ(text("txtCont"), "4");
    EXPECT_EQ(turn(), "1");
    EXPECT_EQ(turnColour(), colours::white);
    EXPECT_TRUE(visible("confirmar"));
    EXPECT_FALSE(visible("puntaje"));
    cells({60, 61, 62, 63});
    cells({5, 6, 7}); // where the old bombs were: plain cells now
    // Had the old bomb at 5 survived, this cell would stay covered and the bomb picture would
    // show.
    EXPECT_TRUE(white(5));
    EXPECT_TRUE(red(6));
    EXPECT_TRUE(white(7));
    EXPECT_EQ(bombColour(), transparent);
}

TEST_F(ReversiTest, CountersLastAcrossRoundsAndEachRoundStartsClean) {
    // Round 1: player 1 steps on a bomb.
    cells({10, 11, 12, 13});
    // Player 1 takes 0, player 2 takes 1, and player 1 then hits the bomb at 10.
    cells({0, 1, 10});
    ASSERT_EQ(scoreOne(), "1");
    press("Siguiente");
    frame();
    EXPECT_FALSE(anyMarker());
    EXPECT_EQ(bombColour(), transparent);
    EXPECT_TRUE(visible("confirmar"));
    EXPECT_FALSE(visible("puntaje"));
    // Round 2: player 2.
    cells({20, 21, 22, 23});
    // Player 1 opens this round too, although it lost the last one, so the bomb at 23 is player
    // 2's.
    cells({0, 23});
    EXPECT_EQ(scoreOne(), "1");
    EXPECT_EQ(scoreTwo(), "1");
    // Round 3 left in mid-play: the counters stay, the board clears.
    press("Siguiente");
    cells({30, 31, 32, 33});
    // Leaves a white and a red marker on the board for the next Siguiente to clear.
    cells({0, 1});
    press("Siguiente");
    frame();
    EXPECT_FALSE(anyMarker());
    EXPECT_EQ(scoreOne(), "1");
    EXPECT_EQ(scoreTwo(), "1");
    EXPECT_EQ(text("txtCont"), "4");
}

TEST_F(ReversiTest, RulesButtonSwapsPanelsAndStaysReachable) {
    frame();
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("A0"), Host::Press::Hidden) << "the board is out of reach";
    EXPECT_EQ(host.press("Siguiente"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    EXPECT_TRUE(visible("confirmar")) << "the phase is as it was";
}

TEST_F(ReversiTest, NewGameStartsCountersFromZero) {
    cells({10, 11, 12, 13});
    cell(10);
    ASSERT_EQ(scoreOne(), "1");
    // Unlike Siguiente, which keeps the counters, this stays in the scene but sets them back to
    // zero along with the placement count.
    press("LaBobma");
    frame();
    EXPECT_EQ(sceneName(), "Reversi");
    EXPECT_EQ(scoreOne(), "0");
    EXPECT_EQ(text("txtCont"), "4");
    press("Intro");
    EXPECT_EQ(sceneName(), "Intro");
}

} // namespace
} // namespace quince::testing
