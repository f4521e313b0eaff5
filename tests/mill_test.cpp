#include "games/mill/mill_board.hpp"
#include "games/mill/mill_lattice.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quince::testing {
namespace {

// ---------------------------------------------------------------------------
// The board's tables

TEST(MillBoardTables, NeighboursAreExactlyThePointsNextToEachOtherOnALine) {
    std::set<std::pair<int, int>> fromLines;
    for (const auto& line : millLines) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            fromLines.insert({line[i], line[i + 1]});
            fromLines.insert({line[i + 1], line[i]});
        }
    }
    std::set<std::pair<int, int>> fromTable;
    int entries = 0;
    for (std::size_t k = 0; k < millPoints; ++k) {
        for (const std::int32_t p : millNeighbours[k]) {
            if (p == noPoint)
                continue;
            ++entries;
            fromTable.insert({static_cast<int>(k), p});
        }
    }
    EXPECT_EQ(fromTable, fromLines);
    EXPECT_EQ(entries, static_cast<int>(fromLines.size())) << "a neighbour is listed twice";
}

// The scene draws each line from its first point to its last, so the lattice
// has to put every line straight, with its middle point in the middle.
TEST(MillBoardTables, EveryPointLiesOnTwoStraightLinesOfTheLattice) {
    std::array<int, millPoints> linesThrough{};
    std::set<std::pair<int, int>> places;
    for (const auto& line : millLines) {
        for (const std::int32_t p : line)
            ++linesThrough[static_cast<std::size_t>(p)];
        const auto& a = millLattice[static_cast<std::size_t>(line[0])];
        const auto& m = millLattice[static_cast<std::size_t>(line[1])];
        const auto& c = millLattice[static_cast<std::size_t>(line[2])];
        EXPECT_TRUE(a.row == c.row || a.column == c.column) << "line " << line[0] << line[2];
        EXPECT_EQ(2 * m.column, a.column + c.column) << "middle of line " << line[1];
        EXPECT_EQ(2 * m.row, a.row + c.row) << "middle of line " << line[1];
    }
    for (std::size_t k = 0; k < millPoints; ++k) {
        EXPECT_EQ(linesThrough[k], 2) << "point " << k;
        places.insert({millLattice[k].column, millLattice[k].row});
    }
    EXPECT_EQ(places.size(), millPoints) << "two points share a place";
}

// ---------------------------------------------------------------------------
// Playing through the scenes

// Red holds 8-_-10 and 0-_-2 with a piece on 20 next to 9: stepping 20 > 9 > 1
// > 9 ... closes a mill with every move. Green waits by stepping 16 <> 22. No
// line is full when the sixteen pieces are down.
const std::vector<int> millRed{0, 2, 5, 8, 10, 13, 18, 20};
const std::vector<int> millGreen{3, 4, 6, 11, 12, 16, 21, 23};

struct MillMove {
    int from, to, removed;
};
// The six mills that take the waiting side from eight pieces to two.
constexpr std::array<MillMove, 6> sixMills{
    {{20, 9, 3}, {9, 1, 4}, {1, 9, 6}, {9, 1, 11}, {1, 9, 12}, {9, 1, 21}}};

class MillTest : public SceneTest {
protected:
    // A press, as the host routes it, without a frame.
    void point(int n) { press("A" + std::to_string(n)); }
    // A press followed by a frame, as in the app.
    void tap(int n) {
        point(n);
        frame();
    }
    void taps(std::initializer_list<int> ns) {
        for (const int n : ns)
            tap(n);
    }
    void move(int from, int to) { taps({from, to}); }
    void place(const std::vector<int>& red, const std::vector<int>& green) {
        for (std::size_t i = 0; i < red.size() || i < green.size(); ++i) {
            if (i < red.size())
                tap(red[i]);
            if (i < green.size())
                tap(green[i]);
        }
    }
    // The waiting side's step number i, 16 <> 22.
    void waitingStep(std::size_t i) { i % 2 == 0 ? move(16, 22) : move(22, 16); }
    // The side on red's squares of `millRed` closes its i-th mill and takes a piece.
    void closeMill(std::size_t i, int removed) {
        move(sixMills[i].from, sixMills[i].to);
        tap(removed);
    }
    void closeMill(std::size_t i) { closeMill(i, sixMills[i].removed); }
    void playToRedWin() {
        place(millRed, millGreen);
        for (std::size_t i = 0; i < sixMills.size(); ++i) {
            closeMill(i);
            if (i + 1 < sixMills.size())
                waitingStep(i);
        }
    }

    bool red(int k) const { return visible("fRojo", k); }
    bool green(int k) const { return visible("fVerde", k); }
    int count(const char* markers) const {
        int n = 0;
        for (int k = 0; k < 24; ++k)
            n += visible(markers, k) ? 1 : 0;
        return n;
    }
    std::string turn() const { return text("txtTurno"); }
    std::string prompt() const { return text("txtEliminar"); }
    bool removalPending() const { return visible("goEliminar"); }
};

class BothMillGames : public MillTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { load(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Scenes, BothMillGames, ::testing::Values("MolinoOri", "Molino"));

TEST_P(BothMillGames, OpensOnAnEmptyBoardForRedToPlace) {
    frame();
    EXPECT_EQ(count("fRojo"), 0);
    EXPECT_EQ(count("fVerde"), 0);
    EXPECT_EQ(count("fElegida"), 0);
    for (const char* hidden : {"goEliminar", "ganoRojo", "ganoVerde", "informacion"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_TRUE(visible("todo"));
    EXPECT_EQ(turn(), "Turno de Poner: ROJO");
    EXPECT_EQ(prompt(), "");
}

TEST_P(BothMillGames, EveryPointButtonSitsOverItsOwnMarkers) {
    for (int k = 0; k < 24; ++k) {
        const Rect r = field("fRojo", k).bounds();
        const Button* b = host.scene()->buttonAt({r.x + r.w / 2, r.y + r.h / 2});
        ASSERT_NE(b, nullptr) << "point " << k;
        EXPECT_EQ(b->operation(), "A" + std::to_string(k));
        EXPECT_EQ(field("fVerde", k).parent(), b);
        EXPECT_GE(b->rect.w, 96);
        EXPECT_GE(b->rect.h, 96);
    }
}

TEST_P(BothMillGames, PlacingAlternatesAndAnOccupiedPointKeepsTheTurn) {
    point(0);
    EXPECT_EQ(turn(), "Turno de Poner: VERDE");
    EXPECT_FALSE(red(0)) << "markers follow the board at the next frame";
    frame();
    EXPECT_TRUE(red(0));
    tap(0); // green on red's point: nothing
    EXPECT_EQ(turn(), "Turno de Poner: VERDE");
    EXPECT_FALSE(green(0));
    tap(1);
    EXPECT_TRUE(green(1));
    EXPECT_EQ(turn(), "Turno de Poner: ROJO ") << "green's placement leaves a trailing blank";
    tap(1); // red on green's point
    EXPECT_EQ(turn(), "Turno de Poner: ROJO ");
    tap(2);
    EXPECT_TRUE(red(2));
    EXPECT_EQ(count("fRojo"), 2);
    EXPECT_EQ(count("fVerde"), 1);
}

TEST_P(BothMillGames, SixteenPlacementsWithoutMillBeginTheMovingPhase) {
    place(millRed, std::vector<int>(millGreen.begin(), millGreen.end() - 1));
    EXPECT_EQ(turn(), "Turno de Poner: VERDE");
    tap(millGreen.back());
    EXPECT_EQ(turn(), "Turno de Mover: ROJO");
    EXPECT_FALSE(removalPending());
    EXPECT_EQ(count("fRojo"), 8);
    EXPECT_EQ(count("fVerde"), 8);
    tap(7); // an empty point is no longer a placement but red's selection
    EXPECT_FALSE(red(7));
    EXPECT_EQ(turn(), "Seleccione Una ficha Roja");
    tap(20);
    EXPECT_EQ(turn(), "Seleccione Donde Mover");
}

TEST_P(BothMillGames, GreensEighthPieceClosingAMillEndsPlacingWithARedRemoval) {
    // Green's last piece, on 19, closes 19-22-16.
    place(millRed, {3, 4, 6, 11, 12, 16, 22, 19});
    EXPECT_EQ(turn(), "Turno de Mover: ROJO");
    EXPECT_TRUE(removalPending());
    EXPECT_EQ(prompt(), "El jugador VERDE puede eliminar");
    tap(22); // green's own piece cannot go
    EXPECT_TRUE(removalPending());
    tap(18);
    EXPECT_FALSE(red(18));
    EXPECT_FALSE(removalPending());
    EXPECT_EQ(prompt(), "");
    tap(20);
    EXPECT_EQ(turn(), "Seleccione Donde Mover") << "after the removal red selects";
}

TEST_P(BothMillGames, AStandingMillCountsOnce) {
    taps({0, 3, 1, 4, 2}); // red closes the top side
    ASSERT_TRUE(removalPending());
    EXPECT_EQ(prompt(), "El jugador ROJO puede eliminar");
    tap(3);
    ASSERT_FALSE(removalPending());
    // Every placement checks every line again; the standing mill stays counted.
    taps({5, 8, 9, 10});
    EXPECT_FALSE(removalPending());
    EXPECT_EQ(turn(), "Turno de Poner: VERDE");
}

// A mill opened and closed again counts only if a frame has seen it open.
TEST_P(BothMillGames, AReclosedMillCountsAgainOnceAFrameHasSeenItOpen) {
    for (const bool framesBetween : {true, false}) {
        load(GetParam());
        place(millRed, millGreen);
        closeMill(0); // 8-9-10
        waitingStep(0);
        const auto step = [&](int n) { framesBetween ? tap(n) : point(n); };
        step(9);
        step(1); // 0-1-2 closes and 8-9-10 opens
        ASSERT_TRUE(removalPending());
        step(4);
        step(22);
        step(16);
        step(1);
        step(9); // 8-9-10 again
        EXPECT_EQ(removalPending(), framesBetween)
            << (framesBetween ? "with" : "without") << " frames between";
        EXPECT_EQ(turn(), "Turno de Mover: VERDE");
    }
}

TEST_P(BothMillGames, OnePieceClosingTwoMillsGrantsOneRemoval) {
    // Red on 0, 2, 9, 20; red's piece on 1 closes 0-1-2 and 1-9-20.
    taps({0, 3, 2, 4, 9, 16, 20, 17, 1});
    EXPECT_TRUE(removalPending());
    EXPECT_EQ(prompt(), "El jugador ROJO puede eliminar");
    tap(3);
    EXPECT_FALSE(removalPending());
    tap(5); // green's turn to place, not a second removal
    EXPECT_TRUE(green(5));
    EXPECT_EQ(turn(), "Turno de Poner: ROJO ");
    EXPECT_FALSE(removalPending()) << "both lines have counted";
    EXPECT_EQ(count("fVerde"), 4);
}

TEST_P(BothMillGames, APendingRemovalIgnoresEveryPressButOnTheLosersPieces) {
    // Green closes 8-9-10 and may take a red piece.
    taps({0, 8, 2, 9, 16, 10});
    ASSERT_EQ(prompt(), "El jugador VERDE puede eliminar");
    for (const int wrong : {5, 8, 10}) { // an empty point, green's own mill
        tap(wrong);
        EXPECT_TRUE(removalPending());
        EXPECT_EQ(prompt(), "El jugador VERDE puede eliminar");
    }
    EXPECT_FALSE(red(5) || green(5)) << "no piece is placed while a removal is pending";
    tap(16);
    EXPECT_FALSE(red(16));
    // Red closes 0-1-2; green's pieces may go, also those in green's mill.
    tap(1);
    ASSERT_EQ(prompt(), "El jugador ROJO puede eliminar");
    for (const int wrong : {5, 0, 1}) {
        tap(wrong);
        EXPECT_TRUE(removalPending());
    }
    EXPECT_EQ(turn(), "Turno de Poner: VERDE");
    tap(9);
    EXPECT_FALSE(green(9));
    EXPECT_FALSE(removalPending());
    EXPECT_EQ(prompt(), "");
    EXPECT_EQ(count("fRojo"), 3);
    EXPECT_EQ(count("fVerde"), 2);
}

TEST_P(BothMillGames, TheMoverIsNamedInEveryMovingMessage) {
    place(millRed, millGreen);
    for (const int wrong : {7, 3}) { // an empty point, a green piece
        tap(wrong);
        EXPECT_EQ(turn(), "Seleccione Una ficha Roja");
    }
    move(18, 17);
    EXPECT_TRUE(red(17));
    EXPECT_FALSE(red(18));
    EXPECT_EQ(turn(), "Turno de Mover: VERDE");
    for (const int wrong : {7, 17}) {
        tap(wrong);
        EXPECT_EQ(turn(), "Seleccione Una ficha VERDE");
    }
    move(16, 22);
    EXPECT_EQ(turn(), "Turno de Mover: ROJA");
    tap(17);
    EXPECT_EQ(turn(), "Seleccione Donde Mover") << "red again";
}

TEST_P(BothMillGames, TheChosenPieceIsMarkedUntilItHasMoved) {
    place(millRed, millGreen);
    tap(18);
    EXPECT_TRUE(visible("fElegida", 18));
    EXPECT_EQ(count("fElegida"), 1);
    tap(21); // an occupied point: the choice stands
    EXPECT_TRUE(visible("fElegida", 18));
    tap(17);
    EXPECT_EQ(count("fElegida"), 0);
}

TEST_P(BothMillGames, RedWinsOnceGreenIsDownToTwo) {
    place(millRed, millGreen);
    for (std::size_t i = 0; i + 1 < sixMills.size(); ++i) {
        closeMill(i);
        waitingStep(i);
    }
    ASSERT_EQ(count("fVerde"), 3);
    EXPECT_FALSE(visible("ganoRojo"));
    move(9, 1);
    point(21);
    EXPECT_FALSE(visible("ganoRojo")) << "the win shows at the next frame";
    frame();
    EXPECT_TRUE(visible("ganoRojo"));
    EXPECT_FALSE(visible("ganoVerde"));
    EXPECT_EQ(turn(), "");
    EXPECT_EQ(prompt(), "");
    // Nothing is locked, and the win is not announced again.
    tap(7);
    EXPECT_EQ(turn(), "Seleccione Una ficha VERDE");
    frame(3);
    EXPECT_EQ(turn(), "Seleccione Una ficha VERDE");
    move(22, 14);
    EXPECT_TRUE(green(14));
    EXPECT_TRUE(visible("ganoRojo"));
    EXPECT_FALSE(visible("ganoVerde"));
}

TEST_P(BothMillGames, GreenWinsOnceRedIsDownToTwo) {
    place(millGreen, millRed); // red on green's squares
    for (std::size_t i = 0; i < sixMills.size(); ++i) {
        waitingStep(i); // now red waits and green closes the mills
        closeMill(i);
    }
    EXPECT_EQ(count("fRojo"), 2);
    EXPECT_TRUE(visible("ganoVerde"));
    EXPECT_FALSE(visible("ganoRojo"));
    EXPECT_EQ(turn(), "");
}

TEST_P(BothMillGames, TheInformationButtonSwapsThePanelsAtAnyTime) {
    playToRedWin();
    frame();
    for (int round = 0; round < 2; ++round) {
        press("Informacion");
        EXPECT_FALSE(visible("todo"));
        EXPECT_TRUE(visible("informacion"));
        EXPECT_EQ(host.press("A7"), Host::Press::Hidden) << "the board is out of reach";
        press("Informacion");
        EXPECT_TRUE(visible("todo"));
        EXPECT_FALSE(visible("informacion"));
    }
    EXPECT_TRUE(visible("ganoRojo")) << "the toggle does not touch the win";
}

TEST_P(BothMillGames, TheNewGameButtonEmptiesTheBoardAndAWinCanShowAgain) {
    playToRedWin();
    frame();
    ASSERT_TRUE(visible("ganoRojo"));
    move(22, 14);
    move(1, 9); // a mill after the win: the prompt is up as well
    ASSERT_TRUE(removalPending());
    press("start");
    frame();
    EXPECT_EQ(count("fRojo"), 0);
    EXPECT_EQ(count("fVerde"), 0);
    for (const char* hidden : {"goEliminar", "ganoRojo", "ganoVerde", "informacion"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_EQ(turn(), "Turno de Poner: ROJO");
    EXPECT_EQ(prompt(), "");
    tap(5);
    EXPECT_TRUE(red(5)) << "red places first again";
    press("start");
    playToRedWin();
    frame();
    EXPECT_TRUE(visible("ganoRojo"));
    EXPECT_EQ(turn(), "") << "the second win is announced like the first";
}

TEST_F(MillTest, MolinoOpensTheClassicGameAndMolinoVoladorTheFreeOne) {
    for (const auto& [operation, scene] :
         {std::pair{"Molino", "MolinoOri"}, std::pair{"MolinoVolador", "Molino"}}) {
        load("Intro");
        press(operation);
        EXPECT_EQ(sceneName(), scene);
        tap(0);
        ASSERT_TRUE(red(0));
        // The top bar's new-game button loads the same scene afresh.
        press(operation);
        EXPECT_EQ(sceneName(), scene);
        frame();
        EXPECT_FALSE(red(0));
        press("Intro");
        EXPECT_EQ(sceneName(), "Intro");
    }
}

// The scripts kept with the tests play each game from the first placement to
// red's win through the script tool, as a bug report or a demo would.
TEST(MillScripts, EachGamesScriptPlaysToRedsWin) {
    for (const std::string scene : {"MolinoOri", "Molino"}) {
        const std::string output = "/tmp/quince-mill-" + scene + ".json";
        const std::string command = std::string(QUINCE_SCRIPT_TOOL) + " " + QUINCE_SOURCE_DIR +
                                    "/tests/scripts/" + scene + ".qs > " + output;
        EXPECT_EQ(std::system(command.c_str()), 0) << scene << ": some line failed";
        std::ifstream in(output);
        const std::string dump{std::istreambuf_iterator<char>(in), {}};
        std::remove(output.c_str());
        EXPECT_NE(dump.find("\"scene\": \"" + scene + "\""), std::string::npos) << dump;
        EXPECT_NE(dump.find(R"("ganoRojo": {"shown": true, "visible": true})"), std::string::npos)
            << scene;
        EXPECT_NE(dump.find(R"("ganoVerde": {"shown": false)"), std::string::npos) << scene;
    }
}

// ---------------------------------------------------------------------------
// The classic game: steps along the lines, flying at three pieces

class MolinoOriTest : public MillTest {
protected:
    void SetUp() override { load("MolinoOri"); }
};

TEST_F(MolinoOriTest, ADestinationMustBeAnEmptyNeighbour) {
    place(millRed, millGreen);
    tap(20);
    // Not a neighbour, an occupied neighbour, the piece itself, another own piece.
    for (const int wrong : {1, 21, 20, 18}) {
        tap(wrong);
        EXPECT_EQ(turn(), "Seleccione Un espacio Correcto") << "point " << wrong;
        EXPECT_TRUE(visible("fElegida", 20)) << "the choice stands";
    }
    EXPECT_FALSE(red(1));
    tap(19);
    EXPECT_TRUE(red(19));
    EXPECT_FALSE(red(20));
    EXPECT_EQ(turn(), "Turno de Mover: VERDE");
}

TEST_F(MolinoOriTest, ABlockedPieceStaysUntilItsOwnerIsDownToThree) {
    place(millGreen, millRed); // red on 3, 4, 6, 11, 12, 16, 21, 23
    tap(4);                    // 3, 5 and 12 are taken
    EXPECT_EQ(turn(), "La Ficha No se puede Mover");
    EXPECT_EQ(count("fElegida"), 0);
    constexpr std::array<int, 5> taken{6, 11, 21, 23, 22};
    for (std::size_t i = 0; i < 4; ++i) {
        waitingStep(i);
        closeMill(i, taken[i]);
    }
    ASSERT_EQ(count("fRojo"), 4); // 3, 4, 12, 16
    tap(4);
    EXPECT_EQ(turn(), "La Ficha No se puede Mover") << "four pieces still step";
    waitingStep(4);
    closeMill(4, taken[4]);
    ASSERT_EQ(count("fRojo"), 3); // 3, 4, 12
    tap(4);
    EXPECT_EQ(turn(), "Seleccione Donde Mover");
    tap(5);
    EXPECT_EQ(turn(), "Seleccione Un espacio Correcto")
        << "a flying piece still needs an empty point";
    tap(19); // across the board
    EXPECT_TRUE(red(19));
    EXPECT_FALSE(red(4));
    EXPECT_EQ(turn(), "Turno de Mover: VERDE");
}

// ---------------------------------------------------------------------------
// The free-moving game: every piece flies

class MolinoTest : public MillTest {
protected:
    void SetUp() override { load("Molino"); }
};

TEST_F(MolinoTest, AnyPieceFliesToAnyEmptyPointAtEightPieces) {
    place(millGreen, millRed);
    tap(4); // no empty neighbour, but it flies
    EXPECT_EQ(turn(), "Seleccione Donde Mover");
    // Green's piece, another own piece, the piece itself.
    for (const int wrong : {5, 3, 4}) {
        tap(wrong);
        EXPECT_EQ(turn(), "Seleccione Un Espacio Vacio") << "point " << wrong;
        EXPECT_TRUE(visible("fElegida", 4));
    }
    tap(19); // from the outer square to the inner one
    EXPECT_TRUE(red(19));
    EXPECT_FALSE(red(4));
    EXPECT_EQ(turn(), "Turno de Mover: VERDE");
}

} // namespace
} // namespace quince::testing
