// The computer's room of the play layer: who plays each side and at which
// level, the choices the key of who plays goes through, and the searches its
// presses and the hints ask for, as the session drives them.

#include "play/computer.hpp"
#include "play/session.hpp"
#include "scene_fixture.hpp"

#include <memory>
#include <vector>

namespace quince::testing {
namespace {

using enum Level;
using play::SearchRequest;
using play::Session;

// Answers in the caller's thread, as scripts run, but only once let go; and
// writes down every request it was given.
class HeldInline final : public play::SearchRunner {
public:
    struct Log {
        std::vector<SearchRequest> requests;
        bool hold = false;
    };
    explicit HeldInline(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    void start(const SearchRequest& request, play::SearchBody body) override {
        log_->requests.push_back(request);
        body_ = std::move(body);
    }
    std::optional<Advice> take() override {
        if (!body_ || log_->hold)
            return std::nullopt;
        return std::exchange(body_, nullptr)();
    }
    void cancel() override { body_ = nullptr; }
    bool busy() const override { return static_cast<bool>(body_); }

private:
    std::shared_ptr<Log> log_;
    play::SearchBody body_;
};

class ComputerTest : public SceneTest {
protected:
    ComputerTest() : session(host, platform) {
        session.setSearchRunner(std::make_unique<HeldInline>(log));
    }
    // Past the computer's time to think, one frame.
    void thinkAndFrame() {
        platform.clock.wait(Session::computerWaitMs);
        session.frame();
    }

    std::shared_ptr<HeldInline::Log> log = std::make_shared<HeldInline::Log>();
    Session session;
};

TEST_F(ComputerTest, EachSideIsPlayedAtTheLevelItWasGiven) {
    load("CuLinea");
    session.frame();
    ASSERT_TRUE(session.setPlayer(1, Facil));
    ASSERT_TRUE(session.setPlayer(2, Dificil));
    for (int move = 0; move < 4; ++move)
        thinkAndFrame();
    ASSERT_GE(log->requests.size(), 4u);
    for (std::size_t i = 0; i < log->requests.size(); ++i) {
        EXPECT_EQ(log->requests[i].kind, SearchRequest::Kind::Move);
        EXPECT_EQ(log->requests[i].level, i % 2 == 0 ? Facil : Dificil) << "move " << i;
    }

    // Against a person on side 1, the computer's side 2 only, at its level.
    load("Tateti");
    session.frame();
    log->requests.clear();
    ASSERT_TRUE(session.setPlayer(2, Normal));
    thinkAndFrame();
    EXPECT_TRUE(log->requests.empty()) << "side 1, a person's, moves first";
    ASSERT_EQ(session.press("circulo5"), Host::Press::Done);
    thinkAndFrame();
    ASSERT_EQ(log->requests.size(), 1u);
    EXPECT_EQ(log->requests[0].level, Normal);
}

TEST_F(ComputerTest, QuestionMarkAsksOnceAndAgainWhileSoughtTakesItBack) {
    load("Luces");
    session.frame();
    log->hold = true;
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    ASSERT_EQ(log->requests.size(), 1u);
    EXPECT_EQ(log->requests[0].kind, SearchRequest::Kind::Hint);
    EXPECT_TRUE(session.searching());
    // Again while it is sought: taken back, nothing shown when it would come.
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    EXPECT_FALSE(session.searching());
    log->hold = false;
    session.frame();
    EXPECT_EQ(session.overlay().hinted, nullptr);
    EXPECT_EQ(log->requests.size(), 1u) << "taking it back asks nothing";

    // Asked and let come, it stays for its time, frames and all.
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    ASSERT_NE(session.overlay().hinted, nullptr);
    platform.clock.wait(Session::hintMs / 2);
    session.frame();
    EXPECT_NE(session.overlay().hinted, nullptr) << "the hint ended before its time";
    // `?` once more while it shows asks again rather than ending it.
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    EXPECT_EQ(log->requests.size(), 3u);
    EXPECT_NE(session.overlay().hinted, nullptr);
    platform.clock.wait(Session::hintMs + 1);
    session.frame();
    EXPECT_EQ(session.overlay().hinted, nullptr);
}

// A move ends the hint at the next frame, whatever the clock says: at the
// first moment of a run too, which a script's clock starts at.
TEST_F(ComputerTest, AMoveEndsTheHintEvenAtTheFirstMoment) {
    load("Tateti");
    session.frame();
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    const Button* advised = session.overlay().hinted;
    ASSERT_NE(advised, nullptr);
    ASSERT_TRUE(advised->operation().starts_with("circulo")) << "a move on the board";
    ASSERT_EQ(session.press(advised->operation()), Host::Press::Done);
    session.frame();
    EXPECT_EQ(session.overlay().hinted, nullptr);
    EXPECT_EQ(session.nextWake(), std::nullopt) << "nothing left to wake for";
}

// What one cell of La bomba shows: each visible thing on it, by its kind of
// name and its colour.
std::string looksOf(const Button& cell) {
    std::string out;
    forEachElement(cell, [&](const DisplayObject& e) {
        if (&e == &cell || !e.visible())
            return;
        std::string name = e.name();
        std::erase_if(name, [](char c) { return c >= '0' && c <= '9'; });
        out += name + ":" + std::to_string(e.look.colour.r) + ";";
    });
    return out + std::to_string(cell.look.colour.r);
}

// Where the computer hides its bombs is not to be seen: no mark on its
// presses, no sound, and every covered cell looks as any other.
TEST_F(ComputerTest, NothingTheComputerHidesIsDrawnOrHeard) {
    load("Reversi");
    session.frame();
    ASSERT_TRUE(session.setPlayer(2, Normal));
    ASSERT_EQ(session.press("A0"), Host::Press::Done); // a person hides two
    ASSERT_EQ(session.press("A9"), Host::Press::Done);
    session.frame();
    session.takeCues();
    for (int hide = 0; hide < 2; ++hide) {
        thinkAndFrame();
        EXPECT_EQ(session.overlay().lastMove, nullptr) << "bomb " << hide + 3 << " is marked";
        EXPECT_TRUE(session.takeCues().empty()) << "bomb " << hide + 3 << " is heard";
    }
    ASSERT_EQ(log->requests.size(), 2u) << "the computer hid both its bombs";
    const Scene& scene = *host.scene();
    const std::string covered = looksOf(*scene.findButton("A1"));
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(looksOf(*scene.findButton("A" + std::to_string(k))), covered) << "cell " << k;

    // Its presses on the board, once all are hidden, are marked as ever.
    ASSERT_EQ(session.press("A20"), Host::Press::Done); // player 1 uncovers
    thinkAndFrame();
    EXPECT_NE(session.overlay().lastMove, nullptr);
}

// The room alone: what it refuses, the order of the choices, and a save's
// players taken only where the engine has their levels.
TEST_F(ComputerTest, TheRoomRefusesSidesAndLevelsThereAreNot) {
    play::Computer computer(platform.clock);
    load("Tateti");
    computer.enterScene(*host.scene(), findScene("Tateti"));
    EXPECT_FALSE(computer.setSide(*host.scene(), 0, Normal));
    EXPECT_FALSE(computer.setSide(*host.scene(), 3, Normal));
    EXPECT_FALSE(computer.setSide(*host.scene(), 1, static_cast<Level>(4)));
    std::vector<Level> choices{Person};
    for (Level l = computer.nextChoice(Person); l != Person; l = computer.nextChoice(l))
        choices.push_back(l);
    EXPECT_EQ(choices, (std::vector<Level>{Person, Facil, Normal, Dificil}));
    ASSERT_TRUE(computer.setSide(*host.scene(), 1, Dificil));

    load("Reversi");
    computer.enterScene(*host.scene(), findScene("Reversi"));
    EXPECT_EQ(computer.levelOf(1), Person) << "who plays is kept per game";
    EXPECT_FALSE(computer.setSide(*host.scene(), 2, Facil)) << "one level only";
    EXPECT_EQ(computer.nextChoice(Person), Normal);
    EXPECT_EQ(computer.nextChoice(Normal), Person);
    computer.takePlayers(*host.scene(), {3, 2});
    EXPECT_EQ(computer.levelOf(1), Person) << "a level the engine has not is not taken";
    EXPECT_EQ(computer.levelOf(2), Normal);

    load("Tateti");
    computer.enterScene(*host.scene(), findScene("Tateti"));
    EXPECT_EQ(computer.levelOf(1), Dificil);
    load("Luces");
    computer.enterScene(*host.scene(), findScene("Luces"));
    EXPECT_FALSE(computer.canPlay());
    EXPECT_FALSE(computer.setSide(*host.scene(), 2, Normal));
    EXPECT_EQ(computer.levelOf(2), Person);
}

} // namespace
} // namespace quince::testing
