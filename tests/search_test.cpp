// Searches beside the frames: a search told to stop ends at once and leaves
// nothing behind; the session never waits for one, drops an answer no longer
// wanted, and says when it thinks; and a search rebuilt from its request's
// text (as the page's worker rebuilds it) answers as the session's own does.

#include "scene_fixture.hpp"

#include "games/registry.hpp"
#include "play/search.hpp"
#include "play/session.hpp"
#include "play/snapshot.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quince::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using play::SearchRequest;
using play::Session;

// Grids of four in a row off the opening book, among the slowest for its
// exact search: the hint after the first, red's move after the second.
const std::vector<int> slowHintGrid{5, 4, 6, 6, 2, 5, 6, 2};
const std::vector<int> slowMoveGrid{0, 3, 3, 6, 5, 3, 3, 0, 3};

// Bounds far above what a stopped search or a press takes, and far below the
// seconds the searches above take, so that a search that is waited for fails.
constexpr auto prompt = 250ms;
constexpr double promptMs = 250;
constexpr auto patience = 60s;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Threads as the app runs them, each search held back until the test lets it
// go (or it is told to stop), so that a search is still running whenever the
// test needs it to be, however fast the engine.
// `linger` keeps a stopped search going a while, as one deep in a loop that
// polls its flag rarely would: whoever waits for it then is seen to wait.
class HeldRunner final : public play::SearchRunner {
public:
    explicit HeldRunner(std::chrono::milliseconds linger = 0ms) : linger_(linger) {}

    void start(const SearchRequest& request, play::SearchBody body) override {
        threads.start(request, [body = std::move(body), gate = gate_, linger = linger_] {
            while (!gate->load() && !StopScope::stopped())
                std::this_thread::sleep_for(1ms);
            if (!StopScope::stopped())
                return body();
            std::this_thread::sleep_for(linger);
            return Advice{};
        });
    }
    std::optional<Advice> take() override { return threads.take(); }
    void cancel() override { threads.cancel(); }
    bool busy() const override { return threads.busy(); }

    void letGo() { gate_->store(true); }

    play::ThreadRunner threads;

private:
    std::chrono::milliseconds linger_;
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(false);
};

class SearchTest : public SceneTest {
protected:
    SearchTest() : session(host, platform) {}

    void drop(const std::vector<int>& columns) {
        for (const int c : columns)
            ASSERT_EQ(session.press("apreta" + std::to_string(c)), Host::Press::Done);
    }
    // The runner, which the test still looks at once the session owns it.
    HeldRunner& held(std::chrono::milliseconds linger = 0ms) {
        auto runner = std::make_unique<HeldRunner>(linger);
        HeldRunner& kept = *runner;
        session.setSearchRunner(std::move(runner));
        return kept;
    }
    // Frames, as the app runs them, until `done` or a minute of real time.
    bool framesUntil(const std::function<bool()>& done) {
        const auto end = Clock::now() + patience;
        while (Clock::now() < end) {
            session.frame();
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Until the dropped searches' threads have ended, within `prompt`.
    bool allEnded(play::ThreadRunner& threads) {
        const auto start = Clock::now();
        while (threads.dropped() > 0 && Clock::now() - start < prompt)
            std::this_thread::sleep_for(1ms);
        return threads.dropped() == 0;
    }
    std::unique_ptr<Engine> engineOf(std::string_view scene) {
        const GameEntry* row = findScene(scene);
        return row && row->engine ? row->engine() : nullptr;
    }

    play::Session session;
};

TEST_F(SearchTest, AStoppedSearchReturnsAtOnceAndChangesNothing) {
    struct Case {
        const char* scene;
        std::vector<int> columns;
        SearchRequest::Kind kind;
    };
    // The slowest searches of the games: the four-in-a-row grids above, and
    // the larger solitaire's hint from its first position.
    const Case cases[] = {
        {"CuLinea", slowHintGrid, SearchRequest::Kind::Hint},
        {"CuLinea", slowMoveGrid, SearchRequest::Kind::Move},
        {"UnoSolo", {}, SearchRequest::Kind::Hint},
        {"Molino", {}, SearchRequest::Kind::Move},
        {"Papa", {}, SearchRequest::Kind::Move},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // And every other engine, from its first position, move and hint alike.
    for (const GameEntry& row : gameTable()) {
        if (row.engine) {
            all.push_back({row.scene.data(), {}, SearchRequest::Kind::Move});
            all.push_back({row.scene.data(), {}, SearchRequest::Kind::Hint});
        }
    }
    for (const Case& c : all) {
        load(c.scene);
        session.frame();
        drop(c.columns);
        const auto engine = engineOf(c.scene);
        ASSERT_TRUE(engine) << c.scene;
        const play::Snapshot before = play::capture(*host.scene());
        const SearchRequest request{c.kind, Level::Dificil, 7, c.scene, {}};
        const play::SearchBody body = play::searchBody(*engine, *host.scene()->game(), request);
        StopFlag flag;
        flag.stop();
        const auto start = Clock::now();
        Advice answer;
        {
            const StopScope scope(flag);
            answer = body();
        }
        // No answer, or one the scene can take: never a press made up of
        // what a search left half done.
        if (answer.press) {
            EXPECT_NE(host.scene()->findButton(*answer.press), nullptr)
                << c.scene << ": " << *answer.press;
        }
        EXPECT_LT(millisecondsSince(start), promptMs)
            << c.scene << ": the search went on after it was told to stop";
        EXPECT_EQ(play::capture(*host.scene()), before) << c.scene;
        // Nor does the flag of one search reach the next.
        EXPECT_FALSE(StopScope::stopped());
    }
}

TEST_F(SearchTest, LeavingDuringTheComputersSearchNeitherWaitsNorPressesLater) {
    HeldRunner& runner = held(100ms);
    for (const play::Key way : {play::Key::Back, play::Key::Enter}) {
        load("CuLinea");
        session.frame();
        drop(slowMoveGrid);
        ASSERT_TRUE(session.setPlayer(2, Level::Dificil));
        platform.clock.wait(Session::computerWaitMs);
        session.frame(); // the search starts beside the frames
        platform.clock.wait(Session::thinkingMs);
        session.frame();
        ASSERT_TRUE(session.thinking()) << "no search is running";
        const Button* playerKey = host.scene()->findButton(Session::playerOperation);
        ASSERT_NE(playerKey, nullptr);
        EXPECT_EQ(playerKey->caption, "Pensando\u2026");

        const auto start = Clock::now();
        if (way == play::Key::Back) {
            session.key(play::Key::Back);
            EXPECT_EQ(sceneName(), "Intro");
        } else {
            // A new game, by its key on the bar.
            ASSERT_EQ(session.press("CuLinea"), Host::Press::Done);
            session.frame();
            EXPECT_EQ(sceneName(), "CuLinea");
        }
        EXPECT_LT(millisecondsSince(start), 50.0) << "leaving waited for the search";
        EXPECT_FALSE(session.thinking());
        // The dropped search's thread ends by itself, soon.
        EXPECT_TRUE(allEnded(runner.threads)) << "the dropped search is still running";
        // And nothing of it reaches the screen that came after.
        const play::Snapshot after = play::capture(*host.scene());
        session.frame();
        EXPECT_EQ(play::capture(*host.scene()), after);
    }
}

TEST_F(SearchTest, AHintRunsBesideTheFramesAndTheKeysStillWork) {
    HeldRunner& runner = held();
    load("CuLinea");
    session.frame();
    drop(slowHintGrid);
    const auto engine = engineOf("CuLinea");
    const Advice expected = engine->advise(*host.scene()->game(), platform.clock.peek());
    ASSERT_TRUE(expected.press);

    auto start = Clock::now();
    ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
    EXPECT_LT(millisecondsSince(start), 50.0) << "the hint ran in the press";
    EXPECT_EQ(session.overlay().hinted, nullptr);
    platform.clock.wait(Session::thinkingMs);
    session.frame();
    ASSERT_TRUE(session.thinking());
    EXPECT_EQ(host.scene()->findButton(Session::hintOperation)->caption, "\u2026");

    // The rules open and close while it thinks, and the hint still comes.
    start = Clock::now();
    ASSERT_EQ(session.press("Informacion"), Host::Press::Done);
    session.frame();
    EXPECT_TRUE(visible("informacion"));
    ASSERT_EQ(session.press("Informacion"), Host::Press::Done);
    session.frame();
    EXPECT_LT(millisecondsSince(start), 50.0) << "the rules waited for the hint";
    ASSERT_TRUE(session.thinking()) << "opening the rules dropped the hint";

    runner.letGo();
    ASSERT_TRUE(framesUntil([&] { return session.overlay().hinted != nullptr; }));
    EXPECT_EQ(session.overlay().hinted->operation(), *expected.press);
    EXPECT_FALSE(session.thinking());
    EXPECT_EQ(host.scene()->findButton(Session::hintOperation)->caption, "?");
}

TEST_F(SearchTest, AnAnswerNoLongerWantedIsNeverShown) {
    struct Case {
        const char* what;
        std::function<void(play::Session&)> meanwhile;
    };
    const Case cases[] = {
        {"? again", [](play::Session& s) { s.press(Session::hintOperation); }},
        {"a drop", [](play::Session& s) { s.press("apreta1"); }},
        {"undo", [](play::Session& s) { s.undo(); }},
    };
    for (const Case& c : cases) {
        HeldRunner& runner = held();
        load("CuLinea");
        session.frame();
        drop(slowHintGrid);
        ASSERT_EQ(session.press(Session::hintOperation), Host::Press::Done);
        c.meanwhile(session);
        EXPECT_EQ(host.scene()->findButton(Session::hintOperation)->caption, "?") << c.what;
        EXPECT_TRUE(allEnded(runner.threads)) << c.what << ": the search is still running";
        runner.letGo(); // were it still there, its answer would come now
        for (int i = 0; i < 5; ++i)
            session.frame();
        EXPECT_EQ(session.overlay().hinted, nullptr) << c.what;
        EXPECT_FALSE(session.thinking()) << c.what;
    }
}

// The page's worker has nothing but the request's text: it must come to the
// very answer the session's own engine gives, in every game and for every
// kind of search, or the page would play another game than the app.
TEST_F(SearchTest, ARequestRebuiltFromItsTextGetsTheSameAnswer) {
    std::mt19937 random(2024);
    for (const GameEntry& row : gameTable()) {
        if (!row.engine)
            continue;
        load(row.scene);
        session.frame();
        const auto engine = row.engine();
        for (int position = 0; position < 4; ++position) {
            // A few random presses on the board, and a few frames to settle.
            std::vector<const Button*> moves;
            forEachElement(host.scene()->root(), [&](const DisplayObject& e) {
                if (e.kind() == ElementKind::Button && e.visible() &&
                    engine->isMove(static_cast<const Button&>(e).operation()))
                    moves.push_back(static_cast<const Button*>(&e));
            });
            for (int i = 0; i < 6 && !moves.empty(); ++i) {
                session.press(moves[random() % moves.size()]->operation());
                session.frame();
                session.frame();
            }
            const Game& game = *host.scene()->game();
            std::vector<SearchRequest> requests;
            for (const Level level : {Level::Facil, Level::Normal, Level::Dificil}) {
                if (engine->hasLevel(level))
                    requests.push_back(SearchRequest{SearchRequest::Kind::Move, level, random(),
                                                     std::string(row.scene), *session.saveText()});
            }
            requests.push_back(SearchRequest{SearchRequest::Kind::Hint, Level::Dificil, random(),
                                             std::string(row.scene), *session.saveText()});
            for (const SearchRequest& request : requests) {
                const Advice here = play::searchBody(*engine, game, request)();
                std::string why;
                const std::optional<Advice> there =
                    play::answerRequest(play::writeRequest(request), &why);
                ASSERT_TRUE(there) << row.scene << ": " << why;
                EXPECT_EQ(there->press, here.press)
                    << row.scene << " at level " << static_cast<int>(request.level);
                EXPECT_EQ(there->text, here.text) << row.scene;
                EXPECT_EQ(there->note, here.note) << row.scene;
                EXPECT_EQ(there->solvable, here.solvable) << row.scene;
                // And the answer's own text carries it whole.
                const std::optional<Advice> back = play::readAdvice(play::writeAdvice(here));
                ASSERT_TRUE(back) << row.scene;
                EXPECT_EQ(back->press, here.press);
                EXPECT_EQ(back->note, here.note);
            }
        }
    }
}

TEST(SearchText, DamagedRequestsAndAnswersAreRefused) {
    const SearchRequest good{SearchRequest::Kind::Hint, Level::Dificil, 1, "Luces", {}};
    const std::string text = play::writeRequest(good);
    const std::string rest = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    for (const std::string& bad : {
             std::string(), "quince-search 2\n" + text.substr(text.find('\n') + 1),
             "quince-search 1\nthink 3 1\n" + rest, "quince-search 1\nhint 4 1\n" + rest,
             "quince-search 1\nhint 3 99999999999999999999\n" + rest,
             "quince-search 1\nhint 3\n" + rest,
             text, // no position in it
         }) {
        std::string why;
        EXPECT_FALSE(play::answerRequest(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
    Advice odd{"apreta1", "a\\b\nc", false, "7 de 9\n"};
    const std::optional<Advice> back = play::readAdvice(play::writeAdvice(odd));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, odd.text);
    EXPECT_EQ(back->note, odd.note);
    EXPECT_FALSE(back->solvable);
    for (const char* bad :
         {"", "press x\n", "maybe\nsolvable\ntext \nnote \n", "none\nsolvable\ntext \\q\nnote \n",
          "none\nsolvable\ntext \nnote \nmore\n"})
        EXPECT_FALSE(play::readAdvice(bad)) << bad;
}

} // namespace
} // namespace quince::testing
