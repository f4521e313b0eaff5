#include "scene_fixture.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace quince::testing {
namespace {

enum Player { green = 1, red = 2 };

class EnLineaTest : public SceneTest {
protected:
    void SetUp() override { load("CuLinea"); }

    void drop(int column) { press("apreta" + std::to_string(column)); }
    // One drop per digit, green first, with a frame after each as in play.
    void drops(std::string_view columns) {
        for (const char c : columns) {
            drop(c - '0');
            frame();
        }
    }
    bool anyBanner() const { return visible("Ganaste") || visible("Ganaste2"); }
    // The piece shown on cell k: 0 none, else the player (both would be a fault).
    int piece(int k) const {
        const bool g = visible("Verde", k);
        const bool r = visible("Rojo", k);
        EXPECT_FALSE(g && r) << "cell " << k << " shows both pieces";
        return g ? green : r ? red : 0;
    }
    int piecesShown() const {
        int n = 0;
        for (int k = 0; k < 42; ++k)
            n += piece(k) != 0;
        return n;
    }
};

TEST_F(EnLineaTest, OpensOnAnEmptyBoardWithThePlayPanel) {
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    EXPECT_FALSE(anyBanner());
    EXPECT_EQ(piecesShown(), 0);
    frame();
    EXPECT_EQ(text("puntaje1"), "0");
    EXPECT_EQ(text("puntaje2"), "0");
}

TEST_F(EnLineaTest, PiecesFallToTheLowestFreePlaceAndShowAtTheNextFrame) {
    drop(4);
    EXPECT_EQ(piece(24), 0) << "a drop shows nothing itself";
    frame();
    EXPECT_EQ(piece(24), green) << "green drops first, to place 0 of column 4";
    drops("4");
    EXPECT_EQ(piece(25), red);
    drops("0");
    EXPECT_EQ(piece(0), green);
    EXPECT_EQ(piecesShown(), 3);
}

struct Round {
    std::string_view columns; // the drops, green first; the last one wins
    Player winner;
    std::array<int, 4> line;
};

// Each direction at the edges of the grid. The sequences avoid every other
// line on the way.
constexpr std::array<Round, 8> wins{{
    {"0101010", green, {0, 1, 2, 3}},                     // bottom of column 0
    {"6566061606", red, {38, 39, 40, 41}},                // top of column 6
    {"3253406", green, {18, 24, 30, 36}},                 // bottom, columns 3 to 6
    {"33340030123301210022112251", red, {5, 11, 17, 23}}, // top, columns 0 to 3
    {"01123223433", green, {0, 7, 14, 21}},               // rising from the corner
    {"54456544533665436646", red, {20, 27, 34, 41}},      // rising into the top corner
    {"32210110600", green, {18, 13, 8, 3}},               // falling to the corner
    {"6325335664435334544", green, {38, 33, 28, 23}},     // falling from the top
}};

TEST_F(EnLineaTest, EveryDirectionWinsAtTheEdgesOfTheGrid) {
    for (const auto& round : wins) {
        SCOPED_TRACE(round.columns);
        load("CuLinea");
        const auto last = round.columns.size() - 1;
        drops(round.columns.substr(0, last));
        ASSERT_FALSE(anyBanner()) << "won before the last drop";
        drop(round.columns[last] - '0');
        EXPECT_FALSE(anyBanner()) << "a drop shows no banner itself";
        frame();
        // Green owns Ganaste2, red Ganaste.
        EXPECT_EQ(visible("Ganaste2"), round.winner == green);
        EXPECT_EQ(visible("Ganaste"), round.winner == red);
        for (const int k : round.line)
            EXPECT_EQ(piece(k), round.winner) << "the winning line stays on screen, cell " << k;
        EXPECT_EQ(text(round.winner == green ? "puntaje1" : "puntaje2"), "0")
            << "the labels are written before the lines are tested";
        frame();
        EXPECT_EQ(text("puntaje1"), round.winner == green ? "1" : "0");
        EXPECT_EQ(text("puntaje2"), round.winner == red ? "1" : "0");
    }
}

TEST_F(EnLineaTest, ThreeInAColumnOrFourAcrossTheTopOfAColumnWinNothing) {
    // Three green in column 0; then green on 4 and 5 at the top of column 0 and
    // on 6 and 7 at the bottom of column 1, which would wrap into one column.
    for (const std::string_view columns : {"01010", "101000020"}) {
        SCOPED_TRACE(columns);
        load("CuLinea");
        drops(columns);
        frame();
        EXPECT_FALSE(anyBanner());
        EXPECT_EQ(text("puntaje1"), "0");
    }
}

TEST_F(EnLineaTest, FiveInARowScoresOneRound) {
    // Green on columns 0, 1, 3 and 4 at the bottom, red on top of them; then
    // green closes the middle: two lines at once.
    drops("001133442");
    frame(3);
    EXPECT_TRUE(visible("Ganaste2"));
    EXPECT_EQ(text("puntaje1"), "1");
    EXPECT_EQ(text("puntaje2"), "0");
}

TEST_F(EnLineaTest, AWonRoundRefusesDropsUntilTheNewRound) {
    drops("0101010");
    ASSERT_TRUE(visible("Ganaste2"));
    for (int column = 0; column < 7; ++column) {
        drop(column);
        frame();
    }
    EXPECT_EQ(piecesShown(), 7) << "no piece lands after the win";
    EXPECT_TRUE(visible("Ganaste2"));

    press("start");
    EXPECT_FALSE(anyBanner());
    EXPECT_EQ(piecesShown(), 0);
    drops("3");
    EXPECT_EQ(piece(18), red) << "green made the winning drop, so red opens the next round";
    EXPECT_EQ(text("puntaje1"), "1");
    EXPECT_EQ(text("puntaje2"), "0");
    drops("3");
    EXPECT_EQ(piece(19), green) << "the column counts start again from the bottom";
}

TEST_F(EnLineaTest, AFullColumnIgnoresTheDropAndKeepsTheTurn) {
    drops("000000");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(piece(k), k % 2 == 0 ? green : red);
    drops("0"); // green presses the full column
    EXPECT_EQ(piece(6), 0) << "nothing spills into the next column";
    EXPECT_EQ(piecesShown(), 6);
    drops("1");
    EXPECT_EQ(piece(6), green) << "green is still to drop";
}

TEST_F(EnLineaTest, AFullBoardWithoutALineEndsNothing) {
    // Row after row, in a pattern with no four alike in any direction.
    std::string columns;
    for (int rows = 0; rows < 6; ++rows)
        columns += "0213465";
    drops(columns);
    EXPECT_EQ(piecesShown(), 42);
    drops("0123456");
    frame();
    EXPECT_FALSE(anyBanner());
    EXPECT_EQ(text("puntaje1"), "0");
    EXPECT_EQ(text("puntaje2"), "0");
    press("start");
    drops("0");
    EXPECT_EQ(piece(0), green) << "a new round empties the full board";
}

TEST_F(EnLineaTest, InformationSwapsThePanelsAndHidesThePlay) {
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("apreta0"), Host::Press::Hidden);
    EXPECT_EQ(host.press("start"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    press("Informacion");
    EXPECT_TRUE(visible("informacion")) << "the third press reads the rules again";
}

TEST_F(EnLineaTest, NewGameStartsScoresFromZero) {
    drops("0101010");
    frame();
    ASSERT_EQ(text("puntaje1"), "1");
    press("CuLinea");
    EXPECT_EQ(sceneName(), "CuLinea");
    frame();
    EXPECT_EQ(text("puntaje1"), "0");
    drops("2");
    EXPECT_EQ(piece(12), green) << "a fresh game starts with green";
}

} // namespace
} // namespace quince::testing
