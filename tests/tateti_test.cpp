#include "play/session.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <vector>

namespace quince::testing {
namespace {

class TatetiTest : public SceneTest {
protected:
    void SetUp() override { load("Tateti"); }

    void cell(int n) { press("circulo" + std::to_string(n)); }
    void cells(std::initializer_list<int> ns) {
        for (int n : ns)
            cell(n);
    }
    bool circle(int n) const { return visible("Circulo", n - 1); }
    bool cross(int n) const { return visible("Cruz", n - 1); }
    std::string crossesScore() const { return text("Puntaje", 0); }
    std::string circlesScore() const { return text("Puntaje", 1); }
};

TEST_F(TatetiTest, OpensOnAnEmptyBoardWithoutBanners) {
    for (int n = 1; n <= 9; ++n) {
        EXPECT_FALSE(circle(n));
        EXPECT_FALSE(cross(n));
    }
    EXPECT_FALSE(visible("Ganaste"));
    EXPECT_FALSE(visible("Ganaste2"));
    frame();
    EXPECT_EQ(crossesScore(), "0");
    EXPECT_EQ(circlesScore(), "0");
}

TEST_F(TatetiTest, CirclesMoveFirstThenTheTurnAlternates) {
    cell(5);
    EXPECT_TRUE(circle(5));
    EXPECT_FALSE(cross(5));
    cell(1);
    EXPECT_TRUE(cross(1));
    EXPECT_FALSE(circle(1));
}

TEST_F(TatetiTest, OpponentsCellIsRefusedAndOwnCellPassesTheTurn) {
    cells({5, 1}); // circle on 5, cross on 1; circles to move
    cell(1);       // the opponent's cell: nothing at all
    EXPECT_FALSE(circle(1));
    cell(5); // circles press their own mark: the turn goes to crosses
    EXPECT_FALSE(cross(5));
    cell(9);
    EXPECT_TRUE(cross(9)) << "after passing, crosses are to move";
    EXPECT_FALSE(circle(9));
}

// Every line of the board wins for the side that fills it, at the next frame.
TEST_F(TatetiTest, EachLineWinsForCirclesAtTheNextFrame) {
    const std::array<std::array<int, 3>, 8> lines{
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}}};
    for (const auto& line : lines) {
        load("Tateti");
        std::vector<int> others;
        for (int n = 1; n <= 9 && others.size() < 2; ++n) {
            if (n != line[0] && n != line[1] && n != line[2])
                others.push_back(n);
        }
        // Circles on the line, crosses on two cells that make no line with them.
        cells({line[0], others[0], line[1], others[1], line[2]});
        EXPECT_FALSE(visible("Ganaste2")) << "a win shows only at the next frame";
        frame();
        EXPECT_TRUE(visible("Ganaste2")) << "line " << line[0] << line[1] << line[2];
        EXPECT_FALSE(visible("Ganaste"));
        EXPECT_EQ(circlesScore(), "0") << "the label is written before the test";
        frame();
        EXPECT_EQ(circlesScore(), "1");
        EXPECT_EQ(crossesScore(), "0");
    }
}

TEST_F(TatetiTest, CrossesWinShowsTheirOwnBanner) {
    cells({5, 1, 9, 2, 7, 3});
    frame(2);
    EXPECT_TRUE(visible("Ganaste"));
    EXPECT_FALSE(visible("Ganaste2"));
    EXPECT_EQ(crossesScore(), "1");
    EXPECT_EQ(circlesScore(), "0");
}

TEST_F(TatetiTest, TwoLinesClosedByOnePressScoreOneRound) {
    // Circles on 2, 3, 5, 9, crosses on 4, 6, 8, 7; the last circle, on 1,
    // closes the top row and the diagonal at once.
    cells({2, 4, 3, 6, 5, 8, 9, 7});
    EXPECT_FALSE(visible("Ganaste")) << "no line for crosses yet: 4, 6, 8, 7";
    cell(1);
    frame(3);
    EXPECT_EQ(circlesScore(), "1");
}

TEST_F(TatetiTest, AfterAWinMarkersStayButCellsCountAsEmpty) {
    cells({1, 4, 2, 5, 3});
    frame(2);
    ASSERT_EQ(circlesScore(), "1");
    EXPECT_TRUE(circle(1)) << "the finished board stays on screen";
    // Crosses are to move, and cell 1 counts as empty: a cross appears on it.
    cell(1);
    EXPECT_TRUE(cross(1));
    EXPECT_TRUE(circle(1));
    // The old circles no longer count: a new line is needed to score again.
    cells({7, 2});
    frame(2);
    EXPECT_EQ(circlesScore(), "1");
    EXPECT_EQ(crossesScore(), "0");
}

TEST_F(TatetiTest, FullBoardWithoutLineStaysAsItIs) {
    cells({1, 2, 3, 5, 4, 6, 8, 7, 9}); // o x o / o x x / x o o: no line
    frame(2);
    EXPECT_FALSE(visible("Ganaste"));
    EXPECT_FALSE(visible("Ganaste2"));
    EXPECT_EQ(circlesScore(), "0");
    EXPECT_EQ(crossesScore(), "0");
    // Crosses to move: a circle's cell does nothing, a cross's cell passes the turn.
    cell(1);
    EXPECT_FALSE(cross(1));
    cell(2);
    cell(2); // circles now: cell 2 holds a cross, nothing happens
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(circle(n), cross(n)) << "cell " << n << " still holds exactly one mark";
}

TEST_F(TatetiTest, SiguienteClearsTheBoardAndKeepsScoresAndTurn) {
    cells({1, 4, 2, 5, 3});
    frame(2);
    ASSERT_TRUE(visible("Ganaste2"));
    press("Siguiente");
    EXPECT_FALSE(visible("Ganaste2"));
    EXPECT_FALSE(visible("Ganaste"));
    for (int n = 1; n <= 9; ++n) {
        EXPECT_FALSE(circle(n));
        EXPECT_FALSE(cross(n));
    }
    frame();
    EXPECT_EQ(circlesScore(), "1");
    cell(5);
    EXPECT_TRUE(cross(5)) << "crosses were due to move and still are";
}

TEST_F(TatetiTest, ReloadingTheSceneStartsScoresFromZero) {
    cells({1, 4, 2, 5, 3});
    frame(2);
    ASSERT_EQ(circlesScore(), "1");
    press("Intro");
    EXPECT_EQ(sceneName(), "Intro");
    press("Tateti");
    frame();
    EXPECT_EQ(circlesScore(), "0");
    cell(5);
    EXPECT_TRUE(circle(5)) << "a fresh game starts with circles";
}

// Both boards explain themselves as the other games do: «Reglas» swaps the
// board for the rules and back, in the scene alone (the game keeps no panel,
// and nothing of it changes), and the way back closes the rules first.
class TatetiRules : public SceneTest {};

TEST_F(TatetiRules, ReglasSwapsTheBoardForTheRulesAndTouchesNoGame) {
    for (const auto& [scene, line] :
         {std::pair{"Tateti", "tres"}, std::pair{"Tateti5", "cuatro"}}) {
        SCOPED_TRACE(scene);
        play::Session session(host, platform);
        load(scene);
        session.frame();
        ASSERT_EQ(session.press("circulo1"), Host::Press::Done);
        session.frame();
        const std::vector<std::int32_t> game = host.scene()->gameState();
        const DisplayObject* rules = elementNamed(*host.scene(), "informacion");
        ASSERT_NE(rules, nullptr);
        EXPECT_FALSE(rules->visible());
        ASSERT_EQ(session.press("Informacion"), Host::Press::Done);
        session.frame();
        EXPECT_TRUE(rules->visible());
        EXPECT_FALSE(visible("Circulo", 0)) << "the board is hidden";
        const auto* words =
            static_cast<const TextLabel*>(elementNamed(*host.scene(), "informacionTexto"));
        ASSERT_NE(words, nullptr);
        EXPECT_NE(words->text().find(line), std::string::npos);
        EXPECT_EQ(session.backSteps(), 2);
        EXPECT_TRUE(session.key(play::Key::Back));
        session.frame();
        EXPECT_EQ(sceneName(), scene) << "back closes the rules first";
        EXPECT_FALSE(rules->visible());
        EXPECT_TRUE(visible("Circulo", 0));
        EXPECT_EQ(host.scene()->gameState(), game);
        // The rules were no move: undo takes back the circle.
        EXPECT_TRUE(session.undo());
        EXPECT_FALSE(visible("Circulo", 0));
    }
}

} // namespace
} // namespace quince::testing
