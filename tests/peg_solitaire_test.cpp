/*
 * Checks two peg solitaire boards, Solito with 33 holes and UnoSolo with 45, first as tables and
 * then in play. The table test builds the jump lines from families of fixed distances and compares
 * them with each board's lines, grid positions and per-hole lists. The play tests press holes in
 * pairs: the first press opens a pair, the second closes it, and a peg jumps only if the two holes
 * end a line whose middle is full and just one end is empty. The fixture's reading helpers run a
 * frame before they look.
 */
#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"
#include "scene_fixture.hpp"

#include <algorithm>
#include <vector>

namespace quince::testing {
namespace {

// ---------------------------------------------------------------------------
// The boards' lines, checked against the lines written out family by family:
// a first end k, then the middle and the far end at fixed distances from k.

struct Family {
    std::int32_t middle;
    std::int32_t far;
    std::vector<std::int32_t> firsts;
};

// Includes both ends: range(6, 10) gives five holes. It is empty when from is above to.
std::vector<std::int32_t> range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> ks;
    for (std::int32_t k = from; k <= to; ++k)
        ks.push_back(k);
    return ks;
}

// Keeps repeats, so a hole listed twice in a family would give a duplicate line and fail the
// comparison.
std::vector<std::int32_t> join(std::initializer_list<std::vector<std::int32_t>> parts) {
    std::vector<std::int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The rows hold 3, 3, 7, 7, 7, 3 and 3 holes, so the distance to the hole below changes with the
// row: the column from hole 0 runs 0, 3, 8, 15, 22, 27, 30. The first family holds the row lines,
// 2 + 15 + 2 = 19; the others hold the column lines, 3 + 3 + 7 + 3 + 3 = 19.
const std::vector<Family> solitoFamilies{
    {1, 2, join({{0, 3}, range(6, 10), range(13, 17), range(20, 24), {27, 30}})},
    {3, 8, {0, 1, 2}},
    {5, 12, {3, 4, 5}},
    {7, 14, range(6, 12)},
    {7, 12, {15, 16, 17}},
    {5, 8, {22, 23, 24}},
};

// Three rows of 3, three of 9 and three of 3: the column from hole 0 runs 0, 3, 6, 12, 21, 30, 36,
// 39, 42. Row lines come to 3 + 21 + 3 = 27 and column lines to 6 + 3 + 3 + 9 + 3 + 3 = 27.
const std::vector<Family> unoSoloFamilies{
    {1, 2, join({{0, 3, 6}, range(9, 15), range(18, 24), range(27, 33), {36, 39, 42}})},
    {3, 6, {0, 1, 2, 36, 37, 38}},
    {3, 9, {3, 4, 5}},
    {6, 15, {6, 7, 8}},
    {9, 18, range(9, 17)},
    {9, 15, {21, 22, 23}},
    {6, 9, {30, 31, 32}},
};

std::vector<PegLine> expand(const std::vector<Family>& families) {
    std::vector<PegLine> lines;
    for (const Family& f : families) {
        for (const std::int32_t k : f.firsts)
            lines.push_back({k, k + f.middle, k + f.far});
    }
    return lines;
}

// Sorts its own copy by all three numbers, so that two lists compare equal whatever order they
// were built in. A line stored from its other end still counts as different.
std::vector<PegLine> sorted(std::vector<PegLine> lines) {
    std::sort(lines.begin(), lines.end(), [](const PegLine& x, const PegLine& y) {
        return std::tie(x.first, x.middle, x.far) < std::tie(y.first, y.middle, y.far);
    });
    return lines;
}

// Holds one board to the written lines, then to the grid, then to the lists each hole tries.
// rowLines is the number of lines along rows, which must equal the number along columns. A failed
// ASSERT leaves only this function; the calling test goes on to the next board.
template <std::size_t Holes, std::size_t Lines>
void expectLines(const PegBoard<Holes, Lines>& board, const std::vector<Family>& families,
                 std::size_t rowLines) {
    const std::vector<PegLine> expected = sorted(expand(families));
    ASSERT_EQ(expected.size(), 2 * rowLines) << "as many column lines as row lines";
    EXPECT_EQ(sorted({board.lines.begin(), board.lines.end()}), expected);

    std::size_t alongRows = 0;
    for (const PegLine& line : board.lines) {
        // Side by side on the grid, not merely in numbering.
        const PegHole p = board.holes[static_cast<std::size_t>(line.first)];
        const PegHole m = board.holes[static_cast<std::size_t>(line.middle)];
        const PegHole q = board.holes[static_cast<std::size_t>(line.far)];
        // Solito's 12, 13, 14 follow each other in number but fail here, because 12 ends one row
        // and 13 begins the next.
        const bool row = p.row == m.row && m.row == q.row && m.column == p.column + 1 &&
                         q.column == p.column + 2;
        const bool column = p.column == m.column && m.column == q.column && m.row == p.row + 1 &&
                            q.row == p.row + 2;
        EXPECT_TRUE(row || column) << line.first << " " << line.middle << " " << line.far;
        alongRows += row ? 1 : 0;
    }
    EXPECT_EQ(alongRows, rowLines);

    for (std::size_t j = 0; j < Holes; ++j) {
        std::vector<PegLine> tried;
        // Only the first endCount[j] entries of ends[j] count as lines to try; what lies past them
        // is not looked at.
        for (std::int32_t i = 0; i < board.endCount[j]; ++i)
            tried.push_back(
                board.lines[static_cast<std::size_t>(board.ends[j][static_cast<std::size_t>(i)])]);
        std::vector<PegLine> ending;
        for (const PegLine& line : expected) {
            // Either end counts, the middle does not. Solito's hole 16 ends four lines (4-9-16,
            // 14-15-16, 16-17-18 and 16-23-28), while hole 4 ends only 4-9-16.
            if (line.first == static_cast<std::int32_t>(j) ||
                line.far == static_cast<std::int32_t>(j))
                ending.push_back(line);
        }
        EXPECT_EQ(sorted(tried), sorted(ending)) << "lines tried by hole " << j;
    }
}

TEST(PegBoards, LinesAreTheRowAndColumnTriplesAndEachHoleTriesThoseItEnds) {
    EXPECT_EQ(solitoBoard.centre, 16);
    expectLines(solitoBoard, solitoFamilies, 19);
    EXPECT_EQ(unoSoloBoard.centre, 22);
    expectLines(unoSoloBoard, unoSoloFamilies, 27);
}

// ---------------------------------------------------------------------------
// Play through the scenes.

struct Jump {
    std::int32_t from;
    std::int32_t to;
};

// Known ways from the start to a single peg in the centre.
const std::vector<Jump> solitoSolution{
    {4, 16},  {7, 9},   {0, 8},   {2, 0},   {10, 2},  {15, 3},  {0, 8},   {16, 4},
    {21, 7},  {7, 9},   {12, 10}, {17, 5},  {2, 10},  {9, 11},  {26, 12}, {12, 10},
    {23, 21}, {20, 22}, {6, 20},  {25, 23}, {23, 21}, {20, 22}, {31, 23}, {23, 21},
    {30, 22}, {21, 23}, {32, 24}, {23, 25}, {25, 11}, {11, 9},  {4, 16}};

// The order matters, since jumps use holes emptied by earlier ones. Each jump removes one peg: 43
// jumps bring 44 pegs down to one here, as 31 bring 32 down to one in Solito.
const std::vector<Jump> unoSoloSolution{
    {24, 22}, {38, 23}, {34, 32}, {26, 24}, {15, 33}, {32, 34}, {30, 32}, {35, 33}, {17, 15},
    {44, 38}, {12, 30}, {29, 31}, {27, 29}, {3, 12},  {8, 6},   {2, 8},   {39, 30}, {30, 28},
    {9, 27},  {27, 29}, {12, 3},  {1, 7},   {0, 6},   {10, 28}, {28, 30}, {22, 24}, {32, 41},
    {41, 39}, {42, 36}, {31, 40}, {36, 21}, {14, 16}, {33, 15}, {16, 14}, {14, 5},  {6, 8},
    {5, 14},  {14, 12}, {11, 13}, {20, 22}, {43, 37}, {13, 31}, {37, 22}};

struct PegGame {
    const char* scene;
    int holes;
    int centre;
    // Not owned: it points at one of the lists above, and copies share it. It is null in the
    // fixture's game_ until open() runs.
    const std::vector<Jump>* solution;
};

// googletest finds this by its name and prints the scene in its messages instead of the raw bytes
// of the struct.
void PrintTo(const PegGame& game, std::ostream* os) {
    *os << game.scene;
}

const PegGame solito{"Solito", 33, 16, &solitoSolution};
const PegGame unoSolo{"UnoSolo", 45, 22, &unoSoloSolution};

// n must not exceed the length of the solution.
std::vector<Jump> firstJumps(const PegGame& game, std::size_t n) {
    return {game.solution->begin(), game.solution->begin() + static_cast<std::ptrdiff_t>(n)};
}

// Loads nothing by itself: a test calls open() first, which also sets the number of holes that
// pegs() and marked() go through.
class PegTest : public SceneTest {
protected:
    void open(const PegGame& game) {
        game_ = game;
        load(game.scene);
    }
    void hole(int j) { press("apreta" + std::to_string(j)); }
    // Expects no pair to be open. If one is, a completes it and b opens another.
    void pair(int a, int b) {
        hole(a);
        hole(b);
    }
    void play(const std::vector<Jump>& jumps) {
        for (const Jump& jump : jumps)
            pair(jump.from, jump.to);
    }
    // Pegs are redrawn at the frame refresh: these read the screen after one.
    bool peg(int j) {
        frame();
        return visible("circulos", j);
    }
    // Reads every hole after a single frame, so the result is one moment that can be compared with
    // another.
    std::vector<bool> pegs() {
        frame();
        std::vector<bool> shown;
        for (int j = 0; j < game_.holes; ++j)
            shown.push_back(visible("circulos", j));
        return shown;
    }
    std::vector<int> marked() {
        frame();
        std::vector<int> holes;
        for (int j = 0; j < game_.holes; ++j) {
            if (visible("marcas", j))
                holes.push_back(j);
        }
        return holes;
    }
    std::string count() {
        frame();
        return text("txtcant");
    }

    PegGame game_{};
};

class EachPegBoard : public PegTest, public ::testing::WithParamInterface<PegGame> {
protected:
    void SetUp() override { open(GetParam()); }
};

// The scene's name becomes the end of the test's name, so it must be unique and hold only
// characters that googletest allows there.
INSTANTIATE_TEST_SUITE_P(Boards, EachPegBoard, ::testing::Values(solito, unoSolo),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_P(EachPegBoard, StartsFullButForTheCentre) {
    for (int j = 0; j < game_.holes; ++j)
        EXPECT_EQ(peg(j), j != game_.centre) << "hole " << j;
    EXPECT_EQ(count(), std::to_string(game_.holes - 1));
    EXPECT_TRUE(marked().empty());
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
}

TEST_P(EachPegBoard, KnownSolutionLeavesOnePegInTheCentre) {
    int left = game_.holes - 1;
    for (const Jump& jump : *game_.solution) {
        pair(jump.from, jump.to);
        --left;
        ASSERT_EQ(count(), std::to_string(left)) << "jump " << jump.from << " to " << jump.to;
        ASSERT_TRUE(peg(jump.to));
        ASSERT_FALSE(peg(jump.from));
    }
    for (int j = 0; j < game_.holes; ++j)
        EXPECT_EQ(peg(j), j == game_.centre) << "hole " << j;
    EXPECT_EQ(count(), "1");
    // No end of game: presses go on being taken, and nothing moves.
    pair(game_.centre, 0);
    // Two whole pairs in both orders, so none is left open and neither has a line to jump along.
    pair(0, game_.centre);
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(peg(game_.centre));
}

TEST_P(EachPegBoard, InformationHidesTheBoardAndGivesItBackUnchanged) {
    play(firstJumps(game_, 2));
    hole(game_.solution->at(2).from); // a pair left open
    const auto before = pegs();
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    // This refused press must not touch the open pair either. Were it taken, it would close that
    // pair, and the press that completes the jump below would only open a new one.
    EXPECT_EQ(host.press("apreta0"), Host::Press::Hidden) << "the holes are out of reach";
    frame();
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    EXPECT_EQ(pegs(), before);
    hole(game_.solution->at(2).to); // the open pair is completed
    EXPECT_FALSE(peg(game_.solution->at(2).from));
    press("Informacion");
    EXPECT_TRUE(visible("informacion")) << "a third press shows the rules again";
}

TEST_P(EachPegBoard, NewGameButtonStartsAfresh) {
    play(firstJumps(game_, 3));
    // Three jumps take three pegs from the starting holes - 1: Solito shows 29.
    ASSERT_EQ(count(), std::to_string(game_.holes - 4));
    press(game_.scene);
    EXPECT_EQ(count(), std::to_string(game_.holes - 1));
    EXPECT_FALSE(peg(game_.centre));
}

// The first jump from the start, in either press order.
struct FirstJump {
    PegGame game;
    int first, second; // the presses
    // What the board must show afterwards: from and over empty, to full.
    int from, over, to;
};

TEST_F(PegTest, FirstJumpsWorkInEitherPressOrder) {
    // The peg decides the direction, not the order of the presses. The case 28, 16 also runs
    // against the numbering: its line is 16, 23, 28, so the peg goes from the far end to the
    // first.
    for (const FirstJump& c : std::vector<FirstJump>{
             {solito, 4, 16, 4, 9, 16},
             {solito, 16, 4, 4, 9, 16},
             {solito, 28, 16, 28, 23, 16},
             {unoSolo, 7, 22, 7, 13, 22},
             {unoSolo, 22, 7, 7, 13, 22},
             {unoSolo, 20, 22, 20, 21, 22},
             {unoSolo, 22, 20, 20, 21, 22},
         }) {
        SCOPED_TRACE(std::string(c.game.scene) + " " + std::to_string(c.first) + ", " +
                     std::to_string(c.second));
        open(c.game);
        auto expected = pegs();
        expected[static_cast<std::size_t>(c.from)] = false;
        expected[static_cast<std::size_t>(c.over)] = false;
        expected[static_cast<std::size_t>(c.to)] = true;
        pair(c.first, c.second);
        EXPECT_EQ(pegs(), expected);
        EXPECT_EQ(count(), std::to_string(c.game.holes - 2));
    }
}

// Two presses that make no jump, from some position reached by real jumps. They
// change nothing, and the press after them opens a fresh pair: `next` jumps.
struct NoJump {
    const char* why;
    PegGame game;
    std::vector<Jump> before;
    int first, second;
    // Must be possible in the position that `before` leaves, since the failed pair changes
    // nothing.
    Jump next;
};

TEST_F(PegTest, PairsThatMakeNoJumpChangeNothingInEitherOrder) {
    // Where the rows differ, the position makes three consecutive numbers look like a jump: after
    // Solito's first three jumps 1 and 2 are full and 3 is empty, yet 2 ends a row. Holes 1, 4, 9
    // and 16 share a column, but 1 and 16 are three steps apart and a jump spans two. The jump 4
    // to 16 empties 4 and 9, which gives the empty middles; 23 to 9 then leaves 4 and 16 empty
    // around a full 9.
    const std::vector<NoJump> cases{
        {"neighbours", solito, {}, 15, 16, {4, 16}},
        {"the same hole twice", solito, {}, 4, 4, {4, 16}},
        {"the same empty hole twice", solito, {}, 16, 16, {4, 16}},
        {"four holes of one column", solito, {}, 1, 16, {4, 16}},
        // 12 ends row 2 and 13 begins row 3: with 14 emptied, a line read off
        // the numbering would let 12 jump over 13.
        {"12 and 14, different rows", solito, {{14, 16}}, 12, 14, {3, 15}},
        {"11 and 13, different rows", solito, {{4, 16}, {11, 9}}, 11, 13, {2, 10}},
        {"1 and 3, different rows", solito, firstJumps(solito, 3), 1, 3, solitoSolution[3]},
        {"17 and 19, different rows", unoSolo, firstJumps(unoSolo, 9), 17, 19, unoSoloSolution[9]},
        {"34 and 36, different rows", unoSolo, firstJumps(unoSolo, 3), 34, 36, unoSoloSolution[3]},
        {"an empty middle, the far end empty", solito, {{4, 16}}, 1, 9, {7, 9}},
        {"an empty middle, the first end empty", solito, {{4, 16}}, 4, 16, {7, 9}},
        {"both ends full", solito, {}, 0, 8, {4, 16}},
        {"both ends empty", solito, {{4, 16}, {23, 9}}, 4, 16, {14, 16}},
    };
    for (const NoJump& c : cases) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (swapped ? ", second hole first" : ""));
            // Loaded again for each order, because the jump at the end of a round changes the
            // board.
            open(c.game);
            play(c.before);
            const auto before = pegs();
            const std::string left = count();
            swapped ? pair(c.second, c.first) : pair(c.first, c.second);
            EXPECT_EQ(pegs(), before);
            EXPECT_EQ(count(), left);
            // Shows that the failed pair was closed. Had it stayed open, next.from would complete
            // it and next.to would only open another.
            pair(c.next.from, c.next.to);
            EXPECT_FALSE(peg(c.next.from)) << "the next pair still jumps";
            EXPECT_TRUE(peg(c.next.to));
        }
    }
}

TEST_F(PegTest, AStrayPressKeepsThePairsShifted) {
    open(solito);
    const auto start = pegs();
    hole(0); // stray: pairs with the 4 that follows
    EXPECT_EQ(marked(), std::vector<int>{0}) << "the open pair shows its first hole";
    hole(4);
    EXPECT_TRUE(marked().empty());
    hole(16); // opens the next pair on its own
    EXPECT_EQ(marked(), std::vector<int>{16});
    EXPECT_EQ(pegs(), start) << "4 and 16 were pressed in different pairs";
    EXPECT_EQ(count(), "32");
    // Hole 16 is empty and pressed first, so the peg comes from 4, over 9, into 16.
    hole(4); // 16 and 4 now form a pair
    EXPECT_FALSE(peg(4));
    EXPECT_FALSE(peg(9));
    EXPECT_TRUE(peg(16));
    EXPECT_EQ(count(), "31");
    EXPECT_TRUE(marked().empty());
}

TEST_F(PegTest, EmptyHolesStayPressable) {
    open(solito);
    pair(4, 16);
    ASSERT_FALSE(peg(4));
    // The hole's button is still there for the jump back into it.
    const Button* button = host.scene()->findButton("apreta4");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->visible());
    // Asks what a tap on the hole's middle would reach: a hidden or covered button would give
    // another result.
    EXPECT_EQ(host.scene()->buttonAt({button->bounds().x + button->bounds().w / 2,
                                      button->bounds().y + button->bounds().h / 2}),
              button);
}

} // namespace
} // namespace quince::testing
