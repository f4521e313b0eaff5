// The play layer's input rules, driven as a front end drives them: raw pointer
// positions in design units, keys and text, on real scenes.

#include "scene_fixture.hpp"

#include "play/session.hpp"
#include "play/sounds.hpp"
#include "play/viewport.hpp"
#include "script/script.hpp"

#include <sstream>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace quince::testing {
namespace {

using play::Key;

class PlayTest : public SceneTest {
protected:
    PlayTest() : session(host, platform) {}

    const Button& button(std::string_view operation) const {
        const Button* b = host.scene()->findButton(operation);
        EXPECT_NE(b, nullptr) << "no button for " << operation;
        return *b;
    }
    Point centreOf(std::string_view operation) const {
        const Rect r = button(operation).bounds();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void tap(std::string_view operation) {
        session.pointerDown(centreOf(operation));
        session.pointerUp(centreOf(operation));
    }
    // Tabs until the ring is on that button; false when it never gets there.
    bool ringOnto(std::string_view operation) {
        for (int i = 0; i < 100; ++i) {
            if (ringedOperation() == operation)
                return true;
            session.key(Key::Tab);
        }
        return false;
    }
    std::string ringedOperation() {
        const DisplayObject* e = session.overlay().ringed;
        if (!e)
            return "";
        return e->kind() == ElementKind::Button ? static_cast<const Button*>(e)->operation()
                                                : "field " + e->name();
    }

    play::Session session;
};

TEST_F(PlayTest, APressCountsWhereItEndsOnTheButtonItBeganOn) {
    struct Case {
        const char* what;
        std::optional<std::string_view> downOn, upOn; // none: on no button at all
        bool marks;
    };
    const Case cases[] = {
        {"down and up on the cell", "circulo1", "circulo1", true},
        {"slid off to another cell", "circulo1", "circulo2", false},
        {"slid off the board", "circulo1", std::nullopt, false},
        {"slid onto the cell from elsewhere", std::nullopt, "circulo1", false},
    };
    for (const Case& c : cases) {
        load("Tateti");
        const Point nowhere{5, 1275};
        session.pointerDown(c.downOn ? centreOf(*c.downOn) : nowhere);
        session.pointerUp(c.upOn ? centreOf(*c.upOn) : nowhere);
        frame();
        EXPECT_EQ(visible("Circulo", 0), c.marks) << c.what;
        EXPECT_FALSE(visible("Circulo", 1)) << c.what;
    }
}

// A mouse over a key gives it its hover look: on what a click would press,
// not under a note or off every key, never while a button is down, and gone
// with the screen it was on.
TEST_F(PlayTest, AMouseOverAKeyShowsItAndNothingElse) {
    load("Tateti");
    session.frame();
    session.pointerHover(centreOf("circulo5"));
    EXPECT_EQ(session.overlay().hovered, &button("circulo5"));
    session.pointerHover({-1, -1});
    EXPECT_EQ(session.overlay().hovered, nullptr) << "the mouse left";
    session.pointerHover(centreOf("circulo1"));
    session.pointerDown(centreOf("circulo1"));
    EXPECT_EQ(session.overlay().hovered, nullptr) << "held, not hovered";
    EXPECT_EQ(session.overlay().held, &button("circulo1"));
    session.pointerUp(centreOf("circulo1"));
    session.pointerHover(centreOf("Tateti"));
    ASSERT_NE(session.overlay().hovered, nullptr);
    press("Tateti"); // Nueva: another screen
    session.frame();
    EXPECT_EQ(session.overlay().hovered, nullptr);
    // Moving over the screen presses nothing.
    session.pointerHover(centreOf("circulo9"));
    frame();
    EXPECT_FALSE(visible("Circulo", 8));
}

// On a board of keys smaller than a finger, a tap beside a key goes to the
// nearest within reach; one far from every key, or off the board, presses
// nothing.
TEST_F(PlayTest, ATapBesideASmallKeyOnItsBoardGoesToTheNearest) {
    const auto tapAt = [&](Point p) {
        session.pointerDown(p);
        session.pointerUp(p);
        frame();
    };
    load("Papa");
    session.frame();
    // In the first box, a little right of its left line's bar and of the bar
    // across it: nearer that line than any other, on no key.
    const Rect left = button("AVer0").bounds();
    ASSERT_EQ(host.scene()->buttonAt({left.x + left.w + 18, left.y + left.h / 2}), nullptr);
    tapAt({left.x + left.w + 18, left.y + left.h / 2});
    EXPECT_TRUE(visible("Vertical", 0)) << "a tap just off the line is lost";
    // The middle of a box is far from all four of its lines.
    tapAt({left.x + left.w / 2 + 64, left.y + left.h / 2});
    int drawn = 0;
    for (int k = 0; k < 30; ++k)
        drawn += (visible("Horizontal", k) ? 1 : 0) + (visible("Vertical", k) ? 1 : 0);
    EXPECT_EQ(drawn, 1) << "a tap in the middle of a box drew a line";

    // La bomba: a tap in the gap between two cells goes to the nearer.
    load("Reversi");
    session.frame();
    const Rect first = button("A0").bounds();
    const std::string before = text("txtCont");
    tapAt({first.x + first.w + 2, first.y + first.h / 2});
    const std::string after = text("txtCont");
    EXPECT_NE(after, before) << "the tap between two cells hid no bomb";
    // Off the board, above it, nothing: the banner and the head keep their taps.
    tapAt({first.x + first.w / 2, first.y - 20});
    EXPECT_EQ(text("txtCont"), after);
}

TEST_F(PlayTest, HeldButtonShowsUntilReleaseAndAHiddenOneIsNotPressed) {
    load("Luces");
    frame();
    const bool lit = visible("Amarillo", 12);
    session.pointerDown(centreOf("Boton12"));
    EXPECT_EQ(session.overlay().held, &button("Boton12"));
    session.pointerUp(centreOf("Boton12"));
    EXPECT_EQ(session.overlay().held, nullptr);
    frame();
    ASSERT_NE(visible("Amarillo", 12), lit) << "a plain tap switches the light";

    // The board goes out of sight (the rules take its place) before the finger lifts.
    session.pointerDown(centreOf("Boton12"));
    press("Informacion");
    session.pointerUp(centreOf("Boton12"));
    press("Informacion");
    frame();
    EXPECT_NE(visible("Amarillo", 12), lit) << "a light hidden under the finger was pressed";
}

TEST_F(PlayTest, ASceneChangeBetweenDownAndUpPressesNothing) {
    load("Tateti");
    const Point onCell = centreOf("circulo5");
    session.pointerDown(onCell);
    press("Tateti"); // a new game: a new tree, the held button is gone
    session.pointerUp(onCell);
    frame();
    EXPECT_FALSE(visible("Circulo", 4));
    EXPECT_EQ(session.overlay().held, nullptr);
}

TEST_F(PlayTest, TypingGoesToTheVisibleFieldUpToItsCap) {
    load("Numero4");
    frame();
    session.text("12");
    session.text("34");
    EXPECT_EQ(text("Ingreso"), "1234");
    session.key(Key::Backspace);
    EXPECT_EQ(text("Ingreso"), "123");
    session.text("ñ4567890123456789"); // a paste past the 12-character cap
    EXPECT_EQ(text("Ingreso"), "123ñ45678901");
    EXPECT_TRUE(session.wantsText());

    press("Informacion"); // the field goes out of sight with the board
    session.text("9");
    session.key(Key::Backspace);
    press("Informacion");
    EXPECT_EQ(text("Ingreso"), "123ñ45678901");
}

TEST_F(PlayTest, EnterSubmitsTheFieldAndAnEmptyLineOfTriesFillsIn) {
    load("Numero4");
    frame();
    session.text("0123");
    session.key(Key::Enter);
    frame();
    EXPECT_EQ(text("txtNumero", 0), "0123") << "Enter did not submit the guess";
}

TEST_F(PlayTest, TabWalksTheButtonsInReadingOrderAndEnterPressesTheRingedOne) {
    load("Tateti");
    EXPECT_EQ(session.overlay().ringed, nullptr) << "no ring before a key is used";
    session.key(Key::Tab);
    const std::string first = ringedOperation();
    ASSERT_FALSE(first.empty());
    // Forward through every button comes back to the first; Shift+Tab undoes a step.
    std::vector<std::string> order{first};
    for (session.key(Key::Tab); ringedOperation() != first; session.key(Key::Tab)) {
        order.push_back(ringedOperation());
        ASSERT_LT(order.size(), 100u) << "Tab never came back round";
    }
    session.key(Key::Tab, {.shift = true});
    EXPECT_EQ(ringedOperation(), order.back());

    // The cells come row by row, left to right.
    const auto at = [&](std::string_view op) {
        return std::find(order.begin(), order.end(), op) - order.begin();
    };
    for (int cell = 2; cell <= 9; ++cell)
        EXPECT_LT(at("circulo" + std::to_string(cell - 1)), at("circulo" + std::to_string(cell)));

    ASSERT_TRUE(ringOnto("circulo5"));
    session.key(Key::Enter);
    frame();
    EXPECT_TRUE(visible("Circulo", 4));
}

TEST_F(PlayTest, ArrowsMoveTheRingByPositionOnScreen) {
    load("Tateti");
    ASSERT_TRUE(ringOnto("circulo5"));
    const std::pair<Key, const char*> moves[] = {
        {Key::Right, "circulo6"}, {Key::Down, "circulo9"}, {Key::Left, "circulo8"},
        {Key::Left, "circulo7"},  {Key::Up, "circulo4"},   {Key::Up, "circulo1"},
    };
    for (const auto& [key, expected] : moves) {
        session.key(key);
        EXPECT_EQ(ringedOperation(), expected);
    }
}

TEST_F(PlayTest, SpacePressesTheRingedButtonWithoutTypingASpace) {
    load("Numero4");
    frame();
    session.text("0123");
    ASSERT_TRUE(ringOnto("Generar"));
    session.key(Key::Space);
    session.text(" "); // the text event that follows the key
    frame();
    EXPECT_EQ(text("txtNumero", 0), "0123") << "Space did not press the ringed button";
    EXPECT_EQ(text("Ingreso").find(' '), std::string::npos);
    session.text(" "); // a space typed on its own is text like any other
    EXPECT_NE(text("Ingreso").find(' '), std::string::npos);
}

TEST_F(PlayTest, APointerPressPutsTheRingAwayAndAKeyOnANewScreenBringsItBack) {
    load("Tateti");
    session.key(Key::Tab);
    ASSERT_NE(session.overlay().ringed, nullptr);
    tap("circulo1");
    EXPECT_EQ(session.overlay().ringed, nullptr);

    // A keyboard player who opens another screen keeps a ring there.
    session.key(Key::Tab);
    press("Tateti");
    session.frame();
    EXPECT_NE(session.overlay().ringed, nullptr);
}

TEST_F(PlayTest, AKeyboardPlayerArrivesOnTheFieldAndEnterSendsTheGuess) {
    load("Intro");
    ASSERT_TRUE(ringOnto("Numero4"));
    session.key(Key::Enter);
    session.frame();
    ASSERT_EQ(sceneName(), "Numero4");
    EXPECT_EQ(ringedOperation(), "field Ingreso");
    session.text("0123");
    session.key(Key::Enter);
    frame();
    EXPECT_EQ(text("txtNumero", 0), "0123");
    // Tab leaves the field for the buttons and comes back to it.
    session.key(Key::Tab);
    EXPECT_NE(ringedOperation(), "field Ingreso");
    EXPECT_TRUE(ringOnto("field Ingreso"));
}

TEST_F(PlayTest, WhenTheRingedButtonGoesTheRingMovesToTheNearestOne) {
    load("Luces");
    ASSERT_TRUE(ringOnto("Informacion"));
    session.key(Key::Enter); // the rules take the board's place, and their own button
    ASSERT_TRUE(visible("informacion"));
    EXPECT_EQ(ringedOperation(), "Informacion");
    session.key(Key::Enter);
    EXPECT_TRUE(visible("todo")) << "Enter twice should bring the board back";
}

TEST_F(PlayTest, BackClosesTheRulesBeforeItLeavesTheGame) {
    load("Luces");
    press("Informacion");
    ASSERT_TRUE(visible("informacion"));
    EXPECT_TRUE(session.key(Key::Back));
    EXPECT_EQ(sceneName(), "Luces");
    EXPECT_TRUE(visible("todo"));
    session.key(Key::Back);
    EXPECT_EQ(sceneName(), "Intro");
}

TEST_F(PlayTest, VelmoraSaysTheBrowserIsBeingOpenedForAMoment) {
    load("Intro");
    session.frame();
    const auto note = [&] { return elementNamed(*host.scene(), "notaPista"); };
    ASSERT_NE(note(), nullptr);
    EXPECT_FALSE(note()->visible());
    tap("Velmora");
    ASSERT_EQ(platform.opened.size(), 1u);
    EXPECT_TRUE(note()->visible());
    platform.clock.wait(play::Session::noteMs);
    session.frame();
    EXPECT_FALSE(note()->visible());
}

// The note stands where it hides no key and no counter of any screen, and a
// tap on it puts it away without pressing what is under it.
TEST_F(PlayTest, ANoteCoversNothingToTapOrReadAndATapOnItOnlyPutsItAway) {
    const auto overlaps = [](Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const GameEntry& row : gameTable()) {
        load(row.scene);
        session.frame();
        const DisplayObject* note = elementNamed(*host.scene(), "notaPista");
        ASSERT_NE(note, nullptr) << row.scene;
        const Rect place = note->bounds();
        forEachElement(host.scene()->root(), [&](const DisplayObject& e) {
            const bool readable =
                e.kind() == ElementKind::Button ||
                (e.kind() == ElementKind::Text && !static_cast<const TextLabel&>(e).text().empty());
            // The title it stands over is all it hides.
            if (!readable || !e.visible() || e.name() == "titulo" || e.name() == "subtitulo" ||
                e.name() == "notaPistaTexto")
                return;
            EXPECT_FALSE(overlaps(place, e.bounds()))
                << row.scene << ": the note covers " << e.name();
        });
    }
    load("Numero4");
    session.frame();
    ASSERT_EQ(session.press(play::Session::hintOperation), Host::Press::Done);
    session.frame();
    ASSERT_NE(session.note(), "");
    const std::vector<std::int32_t> before = host.scene()->gameState();
    const Rect r = elementNamed(*host.scene(), "notaPista")->bounds();
    session.pointerDown({r.x + r.w / 2, r.y + r.h / 2});
    session.pointerUp({r.x + r.w / 2, r.y + r.h / 2});
    session.frame();
    EXPECT_EQ(session.note(), "") << "a tap on the note left it";
    EXPECT_EQ(host.scene()->gameState(), before) << "a tap on the note pressed what is under it";
}

// With less motion asked for, nothing blinks: the caret and the hint's ring
// stay lit, and the session wakes only when the hint is over.
TEST_F(PlayTest, LessMotionStopsTheBlinking) {
    load("Numero4");
    session.setReducedMotion(true);
    session.frame();
    ASSERT_TRUE(session.wantsText());
    ASSERT_EQ(session.press(play::Session::hintOperation), Host::Press::Done);
    session.frame();
    ASSERT_NE(session.overlay().hinted, nullptr);
    const std::int64_t start = platform.clock.peek();
    for (int i = 0; i < 10; ++i) {
        const play::Overlay o = session.overlay();
        EXPECT_TRUE(o.caretOn && o.hintPulse) << "blinked at " << platform.clock.peek() - start;
        const auto wake = session.nextWake();
        ASSERT_TRUE(wake);
        EXPECT_GE(*wake - start, play::Session::hintMs - 1) << "woken to blink";
        platform.clock.wait(play::Session::hintPulseMs);
        session.frame();
    }
}

TEST_F(PlayTest, BackLeavesAGameForTheMenuAndTheMenuForTheDesktop) {
    load("Luces");
    EXPECT_TRUE(session.key(Key::Back));
    EXPECT_EQ(sceneName(), "Intro");
    EXPECT_TRUE(session.key(Key::Back, {}, /*repeat=*/true)) << "a held key is one press";
    EXPECT_FALSE(session.key(Key::Back));
}

TEST_F(PlayTest, TheCaretBlinksOnlyWhileAFieldTakesTyping) {
    load("Tateti");
    EXPECT_FALSE(session.nextWake().has_value()) << "nothing is due in a scene without a field";
    load("Numero4");
    const auto wake = session.nextWake();
    ASSERT_TRUE(wake.has_value());
    const bool on = session.overlay().caretOn;
    platform.clock.wait(*wake - platform.clock.ticks());
    EXPECT_NE(session.overlay().caretOn, on);
}

// A field left open blinks for a while and then rests, lit, asking for no
// wake at all, until the next key; typing a digit blinks it again.
TEST_F(PlayTest, TheCaretRestsLitAfterAWhileWithoutAKeyAndBlinksAgainAtTheNext) {
    load("Numero4");
    session.frame();
    ASSERT_TRUE(session.wantsText());
    const std::int64_t start = platform.clock.peek();
    int wakes = 0;
    while (const auto wake = session.nextWake()) {
        ASSERT_LT(++wakes, 100) << "the caret never rests";
        platform.clock.wait(*wake - platform.clock.peek());
        session.frame();
    }
    const std::int64_t rested = platform.clock.peek() - start;
    EXPECT_GE(rested, play::Session::caretRestMs);
    EXPECT_LT(rested, play::Session::caretRestMs + play::Session::caretBlinkMs);
    EXPECT_TRUE(session.overlay().caretOn) << "the caret rests out of sight";
    platform.clock.wait(60'000);
    EXPECT_TRUE(session.overlay().caretOn);
    EXPECT_FALSE(session.nextWake().has_value());

    session.text("1");
    session.frame();
    const auto wake = session.nextWake();
    ASSERT_TRUE(wake.has_value()) << "a key wakes the caret";
    EXPECT_LE(*wake - platform.clock.peek(), play::Session::caretBlinkMs);
}

// Out of sight nothing that is only seen wakes the session (the caret, the
// hint's beat, a note running out); the computer's press still comes.
TEST_F(PlayTest, AHiddenWindowWakesOnlyForTheComputer) {
    load("Numero4");
    session.frame();
    ASSERT_EQ(session.press(play::Session::hintOperation), Host::Press::Done);
    session.frame();
    ASSERT_TRUE(session.nextWake().has_value());
    session.setHidden(true);
    EXPECT_FALSE(session.nextWake().has_value());
    session.setHidden(false);
    EXPECT_TRUE(session.nextWake().has_value());

    load("Tateti");
    ASSERT_TRUE(session.setPlayer(2, Level::Facil));
    session.setHidden(true);
    ASSERT_EQ(session.press("circulo5"), Host::Press::Done);
    session.frame();
    const auto wake = session.nextWake();
    ASSERT_TRUE(wake.has_value()) << "the computer's turn waits for nothing out of sight";
    EXPECT_LE(*wake - platform.clock.peek(), play::Session::computerWaitMs);
}

class UndoTest : public PlayTest {
protected:
    std::string dump() const { return dumpState(host, platform); }
    void pressAndSettle(std::string_view op) {
        EXPECT_EQ(session.press(op), Host::Press::Done) << op;
        session.frame();
        session.frame();
    }
};

// A look at the rules is no move: undo takes back the move before it, and a
// move taken back can still be put forward after one.
TEST_F(UndoTest, OpeningTheRulesIsNoStep) {
    load("Solito");
    session.frame();
    pressAndSettle("apreta4");
    pressAndSettle("apreta16");
    const std::string jumped = dump();
    pressAndSettle("Informacion");
    pressAndSettle("Informacion");
    EXPECT_EQ(dump(), jumped);
    ASSERT_TRUE(session.undo());
    session.frame();
    const std::string undone = dump();
    EXPECT_NE(undone, jumped) << "undo only closed the rules";
    pressAndSettle("Informacion");
    pressAndSettle("Informacion");
    ASSERT_TRUE(session.canRedo()) << "a look at the rules forgot the move taken back";
    ASSERT_TRUE(session.redo());
    session.frame();
    EXPECT_EQ(dump(), jumped);
}

// Undo shows what the game showed before the step, and nothing of the play
// layer's: the line games' note of a pass for the side that passed, and no
// hint's note brought back after its time.
TEST_F(UndoTest, UndoShowsWhatTheGameShowedBeforeTheStep) {
    for (const char* scene : {"Tateti", "Tateti5"}) {
        load(scene);
        session.frame();
        pressAndSettle("circulo1"); // a circle
        pressAndSettle("circulo2"); // a cross
        std::vector<std::string> seen{dump()};
        pressAndSettle("circulo1"); // the circles press their own mark: they pass
        seen.push_back(dump());
        EXPECT_NE(seen.back().find("Los c\u00edrculos pasan"), std::string::npos) << scene;
        pressAndSettle("circulo2"); // and the crosses theirs
        seen.push_back(dump());
        EXPECT_NE(seen.back().find("Las cruces pasan"), std::string::npos) << scene;
        for (std::size_t k = seen.size() - 1; k-- > 0;) {
            ASSERT_TRUE(session.undo()) << scene;
            session.frame();
            session.frame();
            EXPECT_EQ(dump(), seen[k]) << scene << ": undo to moment " << k;
        }
        for (std::size_t k = 1; k < seen.size(); ++k) {
            ASSERT_TRUE(session.redo()) << scene;
            session.frame();
            session.frame();
            EXPECT_EQ(dump(), seen[k]) << scene << ": redo to moment " << k;
        }
    }

    load("Solito");
    session.frame();
    const DisplayObject* note = elementNamed(*host.scene(), "notaPista");
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(session.press(play::Session::hintOperation), Host::Press::Done);
    session.frame();
    ASSERT_TRUE(note->visible()) << "the hint says nothing";
    const Button* advised = session.overlay().hinted;
    ASSERT_NE(advised, nullptr);
    const std::string op = advised->operation();
    pressAndSettle(op);
    ASSERT_TRUE(session.undo()) << op;
    platform.clock.wait(play::Session::hintMs);
    session.frame();
    EXPECT_FALSE(note->visible()) << "undo brought the hint's note back for good";
}

// The play layer's keys and notes are in the scene's tree but not the
// game's: a snapshot of every game holds just what its scene made.
TEST_F(UndoTest, SnapshotsHoldTheGameAndNoneOfThePlayLayersElements) {
    for (const GameEntry& row : gameTable()) {
        SimulatedPlatform bare;
        Host alone(bare, sceneTable());
        alone.load(row.scene);
        std::size_t made = 0;
        forEachElement(alone.scene()->root(), [&](const DisplayObject&) { ++made; });
        load(row.scene);
        session.frame();
        std::size_t shown = 0;
        forEachElement(host.scene()->root(), [&](const DisplayObject&) { ++shown; });
        if (row.column != MenuColumn::None) {
            EXPECT_GT(shown, made) << row.scene << ": the session added nothing to test by";
        }
        EXPECT_EQ(play::capture(*host.scene()).elements.size(), made) << row.scene;
    }
}

TEST_F(UndoTest, UndoPutsBackTheStateBeforeAStepAndRedoTheOneAfter) {
    load("Solito");
    session.frame();
    const std::string start = dump();
    pressAndSettle("apreta4"); // marks the peg: a step of its own
    const std::string marked = dump();
    pressAndSettle("apreta16"); // the jump
    const std::string jumped = dump();
    ASSERT_NE(marked, jumped);

    EXPECT_TRUE(session.undo());
    EXPECT_EQ(dump(), marked);
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(dump(), start);
    EXPECT_FALSE(session.undo()) << "nothing left to take back";
    EXPECT_EQ(dump(), start);
    EXPECT_TRUE(session.redo());
    EXPECT_TRUE(session.redo());
    EXPECT_EQ(dump(), jumped);
    EXPECT_FALSE(session.redo());
    // The game itself goes on from the state put back, not just its picture.
    session.undo();
    session.frame();
    pressAndSettle("apreta16");
    EXPECT_EQ(dump(), jumped);
}

TEST_F(UndoTest, APressThatChangesNothingIsNoStepAndANewStepForgetsRedo) {
    load("CuLinea");
    session.frame();
    for (int i = 0; i < 6; ++i)
        pressAndSettle("apreta0"); // the column is full now
    const std::string full = dump();
    pressAndSettle("apreta0");
    ASSERT_EQ(dump(), full);
    session.undo();
    EXPECT_NE(dump(), full) << "the refused press was taken as a step";

    pressAndSettle("apreta3");
    EXPECT_FALSE(session.canRedo()) << "a new move must clear what undo took back";
    EXPECT_FALSE(session.redo());
}

TEST_F(UndoTest, ScenesWhereUndoWouldRevealChanceRefuseIt) {
    for (const GameEntry& game : gameTable()) {
        load(game.scene);
        session.frame();
        const std::string before = dump();
        EXPECT_FALSE(session.undo()) << game.scene << ": nothing to undo yet";
        EXPECT_EQ(session.undoAllowed(), game.undo) << game.scene;
        EXPECT_EQ(host.scene()->findButton(play::Session::undoOperation) != nullptr, game.undo)
            << game.scene << ": the undo control shows where undo is allowed, and only there";
        EXPECT_EQ(dump(), before);
    }
    load("Preso");
    pressAndSettle("Apreto5");
    EXPECT_FALSE(session.undo()) << "undo in dice and bars would show the next throw";
}

TEST_F(UndoTest, EveryVisitBeginsWithAnEmptyHistory) {
    load("Luces");
    session.frame();
    pressAndSettle("Boton12");
    ASSERT_TRUE(session.canUndo());
    session.press("Luces"); // Nueva
    session.frame();
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.undo());
}

TEST_F(UndoTest, KeysAndTheTopBarButtonsUndoAndRedo) {
    load("Luces");
    session.frame();
    const std::string start = dump();
    pressAndSettle("Boton12");
    const std::string after = dump();
    const Button& undoButton = button(play::Session::undoOperation);
    const Colour active = undoButton.look.colour;

    session.key(Key::Z, {.ctrl = true});
    EXPECT_EQ(dump(), start);
    EXPECT_NE(undoButton.look.colour, active) << "undo is dimmed with nothing left to undo";
    session.key(Key::Z, {.shift = true, .ctrl = true});
    EXPECT_EQ(dump(), after);
    session.key(Key::U);
    EXPECT_EQ(dump(), start);
    session.key(Key::Y, {.ctrl = true});
    EXPECT_EQ(dump(), after);
    tap(play::Session::undoOperation);
    EXPECT_EQ(dump(), start);
    tap(play::Session::redoOperation);
    EXPECT_EQ(dump(), after);
    session.key(Key::R); // nothing left to redo
    EXPECT_EQ(dump(), after);
    EXPECT_TRUE(session.canUndo()) << "pressing the arrows is no step of its own";
}

TEST_F(UndoTest, TheComputerPressesOnceItsTimeHasPassedAndOnlyThen) {
    load("Tateti");
    session.frame();
    ASSERT_TRUE(session.canPlay());
    ASSERT_TRUE(session.setPlayer(2, Level::Dificil));
    EXPECT_FALSE(session.setPlayer(2, static_cast<Level>(7)));
    pressAndSettle("circulo5"); // circles: the person
    ASSERT_TRUE(session.computersTurn());
    const std::string waiting = dump();
    // A press on the board while the computer is to move does nothing.
    session.press("circulo1");
    session.frame();
    EXPECT_EQ(dump(), waiting);
    platform.clock.wait(play::Session::computerWaitMs - 10);
    session.frame();
    EXPECT_EQ(dump(), waiting) << "the computer pressed before its time";
    platform.clock.wait(1000);
    session.frame();
    session.frame();
    EXPECT_NE(dump(), waiting) << "the computer did not press after its time";
    EXPECT_FALSE(session.computersTurn());
    EXPECT_NE(session.overlay().lastMove, nullptr) << "its press is marked for the person to see";

    // One undo takes back the computer's reply and the person's move together.
    ASSERT_TRUE(session.undo());
    session.frame();
    EXPECT_FALSE(visible("Circulo", 4));
    EXPECT_FALSE(session.computersTurn());
}

TEST_F(UndoTest, ScenesWithoutAnOpponentRefuseTheComputer) {
    for (const char* scene : {"Intro", "Luces", "Solito", "Numero4"}) {
        load(scene);
        session.frame();
        EXPECT_FALSE(session.setPlayer(2, Level::Facil)) << scene;
    }
}

TEST_F(UndoTest, TheScriptToolDrivesTheComputerAndAsksForHints) {
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    for (const char* line : {"load Tateti", "computer 2 3", "press circulo5", "wait 1000", "frame",
                             "frame", "hint", "computer 3 1", "load Luces", "computer 2 1"})
        runner.runLine(line);
    const std::string text = out.str();
    EXPECT_NE(text.find("{\"hint\": \"circulo"), std::string::npos) << text;
    EXPECT_NE(text.find("line 8: computer takes a side"), std::string::npos) << text;
    EXPECT_NE(text.find("line 10: the computer cannot play in this scene"), std::string::npos)
        << text;
    EXPECT_EQ(runner.errors(), 2) << text;
}

// Within a script's work bound, and through the real game: two perfect
// players of four in a row, and the side that drops first wins.
TEST_F(UndoTest, AScriptPlaysARoundOfFourInARowBetweenTwoPerfectSides) {
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    for (const char* line : {"load CuLinea", "frame", "computer 1 3", "computer 2 3"})
        runner.runLine(line);
    const auto shown = [&](std::string_view name) {
        for (const Field& f : host.scene()->fields()) {
            if (f.name == name)
                return f.element->shown();
        }
        return false;
    };
    for (int press = 0; press < 42 && !shown("Ganaste2") && !shown("Ganaste"); ++press) {
        runner.runLine("wait 1000");
        runner.runLine("frame");
        runner.runLine("frame");
    }
    EXPECT_EQ(runner.errors(), 0) << out.str();
    EXPECT_TRUE(shown("Ganaste2")) << "green's banner";
}

TEST(Viewport, PointsComeBackWhereTheyWereDrawn) {
    const std::pair<int, int> outputs[] = {{720, 1280}, {1920, 1080}, {360, 2000}, {1, 1}};
    for (const auto& [w, h] : outputs) {
        const auto view = play::Viewport::fit(w, h);
        const Rect cell = view.toPixels({100, 200, 50, 60});
        const Point back = view.toDesign({cell.x, cell.y});
        EXPECT_NEAR(back.x, 100, 1e-3) << w << "x" << h;
        EXPECT_NEAR(back.y, 200, 1e-3) << w << "x" << h;
        // The design keeps its shape, centred with bars on one axis only.
        EXPECT_TRUE(std::abs(view.x) < 1e-3 || std::abs(view.y) < 1e-3) << w << "x" << h;
    }
}

// Every cue is heard, short, and never clips, at the rates the app and the
// page's browsers use.
TEST(Sounds, EveryCueIsShortAndWithinRange) {
    for (const int rate : {22050, 44100, 48000}) {
        for (const play::Cue cue :
             {play::Cue::Tap, play::Cue::Mark, play::Cue::Win, play::Cue::Bomb, play::Cue::Loss}) {
            const std::vector<float> samples = play::cueSamples(cue, rate);
            ASSERT_FALSE(samples.empty()) << rate;
            EXPECT_LE(samples.size(), static_cast<std::size_t>(rate)) << "longer than a second";
            const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
            EXPECT_GE(*low, -1.0f);
            EXPECT_LE(*high, 1.0f);
            EXPECT_GT(*high - *low, 0.05f) << "too quiet to hear";
        }
    }
    EXPECT_TRUE(play::cueSamples(play::Cue::Tap, 0).empty());
}

} // namespace
} // namespace quince::testing
