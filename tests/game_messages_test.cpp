// What the games say beyond their rules, read from the state they reach: a
// turn passed on one's own mark, the bomb that went off, and the bars chosen
// toward a throw or closed again.

#include "scene_fixture.hpp"

#include <string>

namespace quince::testing {
namespace {

bool says(const std::string& text, const std::string& words) {
    return text.find(words) != std::string::npos;
}

// Both circles-and-crosses boards number their cells circulo1, circulo2, ...
class PassTest : public SceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { load(GetParam()); }
    void cell(int n) {
        press("circulo" + std::to_string(n));
        frame();
    }
    std::string turnLine() const { return text("textoTurno"); }
};

TEST_P(PassTest, APressOnOnesOwnMarkSaysWhoPassedUntilTheNextMark) {
    cell(1); // circle
    cell(2); // cross
    EXPECT_FALSE(says(turnLine(), "pasan")) << turnLine();
    cell(2); // circles press the cross: nothing at all
    EXPECT_FALSE(says(turnLine(), "pasan")) << turnLine();
    cell(1); // circles press their own circle: crosses to play
    EXPECT_TRUE(says(turnLine(), "Los c\u00edrculos pasan")) << turnLine();
    EXPECT_TRUE(says(turnLine(), "Turno de las cruces")) << turnLine();
    frame(3);
    EXPECT_TRUE(says(turnLine(), "pasan")) << "the sign lasts until the next press that counts";
    cell(2); // crosses press their own cross: circles to play
    EXPECT_TRUE(says(turnLine(), "Las cruces pasan")) << turnLine();
    cell(3); // a new circle
    EXPECT_EQ(turnLine(), "Turno de las cruces \u2715");
}

TEST_P(PassTest, ANewRoundIsNoPass) {
    cell(1);
    press("Siguiente"); // the board empties, the turn stays with crosses
    frame();
    EXPECT_EQ(turnLine(), "Turno de las cruces \u2715");
}

INSTANTIATE_TEST_SUITE_P(Boards, PassTest, ::testing::Values("Tateti", "Tateti5"));

class BombTest : public SceneTest {
protected:
    void SetUp() override {
        load("Reversi");
        for (int k : {0, 9, 18, 27}) { // the four bombs, two by each player
            press("A" + std::to_string(k));
            frame();
        }
    }
};

TEST_F(BombTest, TheBombThatGoesOffNamesTheLoserAndItsCell) {
    EXPECT_FALSE(visible("Bum"));
    press("A40"); // player 1 uncovers a free cell
    frame();
    EXPECT_FALSE(visible("Bum"));
    press("A18"); // player 2 steps on the bomb in row 3, column 3
    frame();
    ASSERT_TRUE(visible("Bum"));
    EXPECT_TRUE(says(text("txtBum"), "\u00a1Bum! Pierde el jugador 2")) << text("txtBum");
    EXPECT_TRUE(says(text("txtBum"), "fila 3, columna 3")) << text("txtBum");
    press("A5"); // the frozen board takes nothing, and the message stays
    frame();
    EXPECT_TRUE(says(text("txtBum"), "fila 3, columna 3")) << text("txtBum");
    press("Siguiente");
    frame();
    EXPECT_FALSE(visible("Bum"));
}

class BarsTest : public SceneTest {
protected:
    void SetUp() override {
        load("Preso");
        frame();
    }
    int thrown() const { return std::stoi(text("txtNumero1")) + std::stoi(text("txtNumero2")); }
    void bar(int n) {
        press("Apreto" + std::to_string(n));
        frame();
    }
    bool anyChosen() const {
        for (int k = 0; k < 9; ++k) {
            if (visible("Elegidas", k))
                return true;
        }
        return false;
    }
};

TEST_F(BarsTest, ChosenBarsShowUntilAnOvershootClosesThemAllForAMoment) {
    // A small bar chosen first, then the biggest ones until past the throw.
    const int total = thrown();
    const int first = total == 10 ? 2 : 1;
    bar(first);
    EXPECT_TRUE(visible("Elegidas", first - 1)) << first << " chosen toward " << total;
    EXPECT_FALSE(visible("Rejas", first - 1)) << "not open until the sum matches";
    bar(9);
    if (first + 9 < total) {
        EXPECT_TRUE(visible("Elegidas", 8));
        bar(8);
    }
    EXPECT_FALSE(anyChosen());
    ASSERT_TRUE(visible("Cierre"));
    EXPECT_EQ(text("txtCierre"), "Te pasaste: se cierran todas");
    EXPECT_EQ(thrown(), total) << "the throw stays";
    platform.clock.wait(2500);
    frame();
    EXPECT_FALSE(visible("Cierre"));
}

TEST_F(BarsTest, AMatchedThrowOpensItsBarsAndNoLongerMarksThemChosen) {
    const int total = thrown();
    // Open the throw with the fewest bars: one bar, or 9 and the rest.
    if (total <= 9) {
        bar(total);
        EXPECT_TRUE(visible("Rejas", total - 1));
    } else {
        bar(9);
        bar(total - 9);
        EXPECT_TRUE(visible("Rejas", 8));
        EXPECT_TRUE(visible("Rejas", total - 10));
    }
    EXPECT_FALSE(anyChosen());
    EXPECT_FALSE(visible("Cierre"));
}

} // namespace
} // namespace quince::testing
