/*
 * Checks a board of 25 boxes on which blue and red take turns drawing 60 lines and claim the boxes
 * they close. The sides written out here are the reference: the plain tests hold boxSides to the
 * numbering, and the scene tests choose their presses by it. To see a line or a claim, a scene
 * test presses line operations, runs a frame and then reads the screen: Horizontal and Vertical
 * for drawn lines, Azul and Rojo for boxes, txtTurno and the Puntaje labels for the turn and the
 * counts.
 */
#include "games/claiming/papa.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// The sides of each box, written out from the board's numbering: horizontal
// lines column by column, vertical lines row by row.
struct Sides {
    int h0, h1, v0, v1;
};
// Box d sits in row d / 5 and column d % 5. Its horizontal pair starts at 6 * column + row and its
// vertical pair at 6 * row + column. Box 7 is row 1, column 2: horizontals 13 and 14, verticals 8
// and 9. The numbers stay literal so that an error in a formula cannot slip into both tables.
constexpr std::array<Sides, 25> expectedSides{{
    {0, 1, 0, 1},   {6, 7, 1, 2},     {12, 13, 2, 3},   {18, 19, 3, 4},   {24, 25, 4, 5},
    {1, 2, 6, 7},   {7, 8, 7, 8},     {13, 14, 8, 9},   {19, 20, 9, 10},  {25, 26, 10, 11},
    {2, 3, 12, 13}, {8, 9, 13, 14},   {14, 15, 14, 15}, {20, 21, 15, 16}, {26, 27, 16, 17},
    {3, 4, 18, 19}, {9, 10, 19, 20},  {15, 16, 20, 21}, {21, 22, 21, 22}, {27, 28, 22, 23},
    {4, 5, 24, 25}, {10, 11, 25, 26}, {16, 17, 26, 27}, {22, 23, 27, 28}, {28, 29, 28, 29},
}};

// The operation that draws horizontal line k, for k from 0 to 29.
std::string hor(int k) {
    return "AHor" + std::to_string(k);
}
std::string ver(int k) {
    return "AVer" + std::to_string(k);
}

TEST(PapaBoard, EachBoxHasTheFourSidesOfTheNumbering) {
    for (std::size_t d = 0; d < 25; ++d) {
        const Sides& want = expectedSides[d];
        EXPECT_EQ(boxSides[d].horizontal, (std::array<std::int32_t, 2>{want.h0, want.h1}))
            << "box " << d;
        EXPECT_EQ(boxSides[d].vertical, (std::array<std::int32_t, 2>{want.v0, want.v1}))
            << "box " << d;
    }
}

TEST(PapaBoard, EveryLineIsASideOfOneBoxOnTheEdgeAndOfTwoInside) {
    std::array<int, 30> horizontal{};
    std::array<int, 30> vertical{};
    for (const BoxSides& box : boxSides) {
        for (std::int32_t k : box.horizontal)
            ++horizontal[static_cast<std::size_t>(k)];
        for (std::int32_t k : box.vertical)
            ++vertical[static_cast<std::size_t>(k)];
    }
    for (std::size_t k = 0; k < 30; ++k) {
        // In each run of six lines the first and the last lie on the board's edge. That makes 10
        // edge lines and 20 inner ones per direction: 10 + 2 * 20 = 50, two sides for each of 25
        // boxes.
        const int want = (k % 6 == 0 || k % 6 == 5) ? 1 : 2;
        EXPECT_EQ(horizontal[k], want) << "horizontal line " << k;
        EXPECT_EQ(vertical[k], want) << "vertical line " << k;
    }
}

class PapaTest : public SceneTest {
protected:
    void SetUp() override { load("Papa"); }

    // Runs a single frame after the last press, so what is read next is the result of the whole
    // sequence, not of any step within it.
    void lines(std::initializer_list<std::string> ops) {
        for (const auto& op : ops)
            press(op);
        frame();
    }
    // The operations of a box's four sides.
    static std::vector<std::string> sidesOf(std::size_t d) {
        const Sides& s = expectedSides[d];
        return {hor(s.h0), hor(s.h1), ver(s.v0), ver(s.v1)};
    }
    std::string turn() const { return text("txtTurno"); }
    // The cast is unchecked: txtTurno has to stay a TextLabel.
    Colour turnColour() const { return static_cast<TextLabel&>(field("txtTurno")).colour(); }
    // Adds the two colours separately, so a box shown in both counts twice and spoils the total.
    int claimed() const {
        int n = 0;
        for (int d = 0; d < 25; ++d)
            n += (visible("Azul", d) ? 1 : 0) + (visible("Rojo", d) ? 1 : 0);
        return n;
    }
};

TEST_F(PapaTest, OpensOnAnEmptyBoardWithBlueToDraw) {
    frame();
    for (int k = 0; k < 30; ++k) {
        EXPECT_FALSE(visible("Horizontal", k));
        EXPECT_FALSE(visible("Vertical", k));
    }
    EXPECT_EQ(claimed(), 0);
    EXPECT_EQ(turn(), "1");
    EXPECT_EQ(turnColour(), colours::blue);
    EXPECT_EQ(text("PuntajeAzul"), "0");
    EXPECT_EQ(text("PuntajeRojo"), "0");
}

// Drawing a box's sides one after another: three lines pass the turn, and the
// fourth, drawn by red, claims exactly that box.
TEST_F(PapaTest, TheFourSidesOfEachBoxClaimItAndNoOther) {
    for (std::size_t d = 0; d < 25; ++d) {
        // Each box needs a fresh board. Boxes 0 and 1 share vertical 1, and a side left over from
        // the box before would be a repeated press that passes no turn.
        load("Papa");
        SCOPED_TRACE("box " + std::to_string(d));
        const auto sides = sidesOf(d);
        for (std::size_t i = 0; i < 3; ++i)
            press(sides[i]);
        frame();
        EXPECT_EQ(claimed(), 0);
        EXPECT_EQ(turn(), "2");
        press(sides[3]);
        frame();
        EXPECT_TRUE(visible("Rojo", static_cast<int>(d)));
        EXPECT_EQ(claimed(), 1);
        EXPECT_EQ(text("PuntajeRojo"), "1");
        EXPECT_EQ(turn(), "2") << "a claim earns another line";
    }
}

TEST_F(PapaTest, ALineThatClosesNothingPassesTheTurnAndItsColour) {
    lines({hor(6)});
    EXPECT_TRUE(visible("Horizontal", 6));
    EXPECT_FALSE(visible("Vertical", 6)) << "horizontal 6 and vertical 6 are different lines";
    EXPECT_EQ(turn(), "2");
    EXPECT_EQ(turnColour(), colours::red);
    lines({ver(6)});
    EXPECT_TRUE(visible("Vertical", 6));
    EXPECT_EQ(turn(), "1");
    EXPECT_EQ(turnColour(), colours::blue);
}

TEST_F(PapaTest, ADrawnLinePressedAgainChangesNothing) {
    lines({hor(0)});
    ASSERT_EQ(turn(), "2");
    // Were a repeat taken as a move, the turn would already be back at 1 here.
    lines({hor(0)});
    EXPECT_EQ(turn(), "2");
    lines({hor(0)});
    EXPECT_EQ(turn(), "2") << "still red's line, whatever the presses";
    EXPECT_TRUE(visible("Horizontal", 0));
}

TEST_F(PapaTest, ClosingABoxWithItsOuterEdgeLetsThePlayerDrawAgain) {
    // Horizontal 6 belongs to box 1 and only fills a move: after four lines blue is to draw, and
    // horizontal 0 is the one side box 0 lacks.
    lines({hor(1), ver(0), ver(1), hor(6)}); // blue, red, blue, red; blue to draw
    ASSERT_EQ(turn(), "1");
    lines({hor(0)});
    EXPECT_TRUE(visible("Azul", 0));
    EXPECT_FALSE(visible("Rojo", 0));
    EXPECT_EQ(text("PuntajeAzul"), "1");
    EXPECT_EQ(turn(), "1");
    // Horizontal 12 borders box 2 alone, which has no other side drawn.
    lines({hor(12)}); // nothing closed: red's turn
    EXPECT_EQ(turn(), "2");
}

TEST_F(PapaTest, OneLineSharedByTwoBoxesClaimsBoth) {
    // Every side of boxes 0 and 1 but the vertical line between them.
    lines({hor(0), hor(1), ver(0), hor(6), hor(7), ver(2)}); // six lines: blue to draw
    ASSERT_EQ(turn(), "1");
    // Vertical 1 is the second vertical of box 0 and the first of box 1. One press must add two to
    // the count and still leave the turn with blue.
    lines({ver(1)});
    EXPECT_TRUE(visible("Azul", 0));
    EXPECT_TRUE(visible("Azul", 1));
    EXPECT_EQ(text("PuntajeAzul"), "2");
    EXPECT_EQ(text("PuntajeRojo"), "0");
    EXPECT_EQ(turn(), "1");
}

// A whole game, all 60 lines row by row; then nothing moves any more.
TEST_F(PapaTest, TheGameEndsWithAll25BoxesAndTheCountsAddingUp) {
    std::vector<std::string> order;
    for (int k = 0; k < 30; ++k) {
        order.push_back(hor(k));
        order.push_back(ver(k));
    }
    // The frame inside the loop compares labels and boxes after every line, so a count that falls
    // out of step is reported with the line that caused it.
    for (const auto& op : order) {
        press(op);
        frame();
        const int blue = std::stoi(text("PuntajeAzul"));
        const int red = std::stoi(text("PuntajeRojo"));
        ASSERT_EQ(blue + red, claimed()) << "after " << op;
    }
    EXPECT_EQ(claimed(), 25);
    EXPECT_EQ(std::stoi(text("PuntajeAzul")) + std::stoi(text("PuntajeRojo")), 25);
    // The two flags must differ, which rules out both and neither. The total alone would accept
    // one box claimed twice and another left empty.
    for (int d = 0; d < 25; ++d)
        EXPECT_NE(visible("Azul", d), visible("Rojo", d)) << "box " << d << " has one owner";

    const std::string blue = text("PuntajeAzul");
    const std::string lastTurn = turn();
    for (const auto& op : order)
        press(op);
    frame();
    EXPECT_EQ(text("PuntajeAzul"), blue);
    EXPECT_EQ(turn(), lastTurn);
}

// On a phone a line must be easy to hit: a tap on its middle, or well off it,
// reaches that line and no other, and no two lines' touch areas overlap.
TEST_F(PapaTest, LineTouchAreasCoverEachLineAndNeverOverlap) {
    std::vector<const Button*> buttons;
    forEachElement(host.scene()->root(), [&](const DisplayObject& e) {
        if (e.kind() != ElementKind::Button)
            return;
        const auto& b = static_cast<const Button&>(e);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that leaves out buttons such as Informacion.
        if (b.operation().rfind("AHor", 0) == 0 || b.operation().rfind("AVer", 0) == 0)
            buttons.push_back(&b);
    });
    // Keyed by operation because a line may have more than one button: 60 is the number of
    // different lines, not of buttons.
    std::map<std::string, int> perOperation;
    for (const auto* b : buttons)
        ++perOperation[b->operation()];
    EXPECT_EQ(perOperation.size(), 60u);

    // The comparisons are strict, so areas that merely touch pass: with a from 0 to 10 and b
    // starting at 10, 10 < 0 + 10 is false.
    const auto overlap = [](Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            // Buttons of the same line may overlap, since a hit on either draws that line.
            if (buttons[i]->operation() == buttons[j]->operation())
                continue;
            EXPECT_FALSE(overlap(buttons[i]->bounds(), buttons[j]->bounds()))
                << buttons[i]->operation() << " and " << buttons[j]->operation();
        }
    }

    for (int k = 0; k < 30; ++k) {
        for (const bool horizontal : {true, false}) {
            const Rect line = field(horizontal ? "Horizontal" : "Vertical", k).bounds();
            const Point middle{line.x + line.w / 2, line.y + line.h / 2};
            const std::string op = horizontal ? hor(k) : ver(k);
            for (const float off : {0.0f, -36.0f, 36.0f}) {
                // The offset goes across the line, up and down for a horizontal one and sideways
                // for a vertical one, so the touch area has to reach 36 units to both sides of the
                // middle.
                const Point tap =
                    horizontal ? Point{middle.x, middle.y + off} : Point{middle.x + off, middle.y};
                const Button* hit = host.scene()->buttonAt(tap);
                ASSERT_NE(hit, nullptr) << op << " off by " << off;
                EXPECT_EQ(hit->operation(), op) << "off by " << off;
            }
        }
    }
}

TEST_F(PapaTest, RulesButtonSwapsPanelsAndNewGameClearsTheBoard) {
    lines({hor(0)});
    press("Informacion");
    EXPECT_TRUE(visible("informacion"));
    EXPECT_FALSE(visible("todo"));
    // Pressed on the host directly to read its answer: with the board out of sight the line must
    // be refused.
    EXPECT_EQ(host.press("AHor1"), Host::Press::Hidden);
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    // The scene's name is also the operation for a new game. Red was to draw after horizontal 0,
    // so a turn of 1 shows that more than the lines was reset.
    press("Papa");
    frame();
    EXPECT_FALSE(visible("Horizontal", 0));
    EXPECT_EQ(turn(), "1");
}

} // namespace
} // namespace quince::testing
