#include "scene_fixture.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace quince::testing {
namespace {

// Cells here are numbered from 0, as the game numbers them; the button of cell
// k is `circulo<k + 1>`.
using Cells = std::vector<int>;

// No two of these cells touch, not even corner to corner, so marks put only on
// them never make a line.
constexpr std::array<int, 9> apart{0, 2, 4, 10, 12, 14, 20, 22, 24};

class Tateti3Test : public SceneTest {
protected:
    void SetUp() override { load("Tateti5"); }

    void cell(int k) { press("circulo" + std::to_string(k + 1)); }
    void cells(const Cells& ks) {
        for (int k : ks)
            cell(k);
    }
    bool circle(int k) const { return visible("Circulo", k); }
    bool cross(int k) const { return visible("Cruz", k); }
    std::string crossesScore() const { return text("Puntaje", 0); }
    std::string circlesScore() const { return text("Puntaje", 1); }

    // Cells away from `line` for the other side to play on.
    static Cells elsewhere(const Cells& line) {
        Cells out;
        for (int k : apart) {
            if (std::find(line.begin(), line.end(), k) == line.end())
                out.push_back(k);
        }
        return out;
    }
    // Circles move first: puts `line` down for the chosen side, the other side
    // playing away from it, and no frame runs in between.
    void putDown(const Cells& line, bool crosses) {
        const Cells other = elsewhere(line);
        Cells order;
        for (std::size_t n = 0; n < line.size(); ++n) {
            if (crosses)
                order.push_back(other[n]);
            order.push_back(line[n]);
            if (!crosses && n + 1 < line.size())
                order.push_back(other[n]);
        }
        cells(order);
    }
};

TEST_F(Tateti3Test, OpensOnAnEmptyBoardWithoutBanners) {
    for (int k = 0; k < 25; ++k) {
        EXPECT_FALSE(circle(k));
        EXPECT_FALSE(cross(k));
    }
    EXPECT_FALSE(visible("Ganaste"));
    EXPECT_FALSE(visible("Ganaste2"));
    frame();
    EXPECT_EQ(crossesScore(), "0");
    EXPECT_EQ(circlesScore(), "0");
}

TEST_F(Tateti3Test, PlacingFollowsTheTurnAndRefusesTheOpponentsCell) {
    cell(24); // the last button belongs to the last cell
    EXPECT_TRUE(circle(24));
    EXPECT_FALSE(cross(24));
    cell(0);
    EXPECT_TRUE(cross(0));
    cell(0); // circles press a cross: nothing
    EXPECT_FALSE(circle(0));
    cell(24); // circles press their own mark: crosses are to move
    EXPECT_FALSE(cross(24));
    cell(12);
    EXPECT_TRUE(cross(12));
    EXPECT_FALSE(circle(12));
}

// Every direction at the ends of its runs: the first and the last window along
// rows and columns, the diagonals from the corners and beside them.
const std::array<Cells, 13> lines{{
    {0, 1, 2, 3},
    {1, 2, 3, 4},
    {21, 22, 23, 24},
    {0, 5, 10, 15},
    {9, 14, 19, 24},
    {0, 6, 12, 18},
    {6, 12, 18, 24},
    {1, 7, 13, 19},
    {5, 11, 17, 23},
    {3, 7, 11, 15},
    {4, 8, 12, 16},
    {9, 13, 17, 21},
    {8, 12, 16, 20},
}};

TEST_F(Tateti3Test, EveryDirectionWinsAtItsEndsForEitherSide) {
    for (const bool crosses : {false, true}) {
        for (const auto& line : lines) {
            SCOPED_TRACE(::testing::Message()
                         << (crosses ? "crosses" : "circles") << " on " << line[0] << " " << line[1]
                         << " " << line[2] << " " << line[3]);
            load("Tateti5");
            putDown(line, crosses);
            frame();
            // Crosses own Ganaste2 here, circles Ganaste.
            EXPECT_EQ(visible("Ganaste2"), crosses);
            EXPECT_EQ(visible("Ganaste"), !crosses);
            frame();
            EXPECT_EQ(crossesScore(), crosses ? "1" : "0");
            EXPECT_EQ(circlesScore(), crosses ? "0" : "1");
        }
    }
}

// Three in a row, and four cells that would be a line if rows or diagonals ran
// on into the next row.
const std::array<Cells, 4> notLines{{{1, 2, 3}, {3, 4, 5, 6}, {2, 8, 14, 20}, {1, 5, 9, 13}}};

TEST_F(Tateti3Test, ThreeInARowOrAWrappedRowWinsNothing) {
    for (const auto& cellsOfIt : notLines) {
        SCOPED_TRACE(::testing::Message() << "circles from " << cellsOfIt[0]);
        load("Tateti5");
        putDown(cellsOfIt, false);
        frame(2);
        EXPECT_FALSE(visible("Ganaste"));
        EXPECT_FALSE(visible("Ganaste2"));
        EXPECT_EQ(circlesScore(), "0");
    }
}

TEST_F(Tateti3Test, BannerShowsAtTheNextFrameAndTheScoreOneFrameLater) {
    putDown({4, 8, 12, 16}, false);
    EXPECT_FALSE(visible("Ganaste")) << "a press shows no banner itself";
    frame();
    EXPECT_TRUE(visible("Ganaste"));
    EXPECT_EQ(circlesScore(), "0") << "the labels are written before the lines are tested";
    frame();
    EXPECT_EQ(circlesScore(), "1");
}

TEST_F(Tateti3Test, FiveInARowScoresOneRound) {
    // Crosses on 0, 1, 3 and 4, then the middle closes both windows of row 0.
    cells({10, 0, 12, 1, 14, 3, 20, 4, 22, 2});
    frame(3);
    EXPECT_EQ(crossesScore(), "1");
    EXPECT_EQ(circlesScore(), "0");
}

TEST_F(Tateti3Test, AfterAWinMarkersStayButCellsCountAsEmpty) {
    putDown({0, 1, 2, 3}, false);
    frame(2);
    ASSERT_EQ(circlesScore(), "1");
    EXPECT_TRUE(circle(0)) << "the finished board stays on screen";
    cell(0); // crosses to move; the old circle no longer holds the cell
    EXPECT_TRUE(cross(0));
    EXPECT_TRUE(circle(0));
    cells({1, 5, 2, 6}); // circles on 1 and 2 anew: with the old marks it would be a line
    frame(2);
    EXPECT_EQ(circlesScore(), "1");
    EXPECT_EQ(crossesScore(), "0");
}

TEST_F(Tateti3Test, SiguienteClearsTheBoardAndKeepsScoresAndTurn) {
    putDown({4, 8, 12, 16}, false);
    frame(2);
    ASSERT_TRUE(visible("Ganaste"));
    ASSERT_EQ(circlesScore(), "1");
    // The last mark was a circle: crosses are due, and stay due after Siguiente.
    press("Siguiente");
    EXPECT_FALSE(visible("Ganaste"));
    EXPECT_FALSE(visible("Ganaste2"));
    for (int k = 0; k < 25; ++k) {
        EXPECT_FALSE(circle(k)) << k;
        EXPECT_FALSE(cross(k)) << k;
    }
    frame();
    EXPECT_EQ(circlesScore(), "1");
    EXPECT_EQ(crossesScore(), "0");
    cell(0);
    EXPECT_TRUE(cross(0));
    EXPECT_FALSE(circle(0));
}

TEST_F(Tateti3Test, SiguienteInTheMiddleOfARoundForgetsItsMarks) {
    putDown({0, 1, 2}, false);
    press("Siguiente");
    cells({14, 3}); // a cross, then a circle that would close 0, 1, 2, 3
    frame(2);
    EXPECT_FALSE(visible("Ganaste"));
    EXPECT_EQ(circlesScore(), "0");
}

TEST_F(Tateti3Test, NewGameStartsScoresFromZero) {
    putDown({0, 1, 2, 3}, false);
    frame(2);
    ASSERT_EQ(circlesScore(), "1");
    press("Tateti5");
    EXPECT_EQ(sceneName(), "Tateti5");
    frame();
    EXPECT_EQ(circlesScore(), "0");
    cell(7);
    EXPECT_TRUE(circle(7)) << "a fresh game starts with circles";
}

} // namespace
} // namespace quince::testing
