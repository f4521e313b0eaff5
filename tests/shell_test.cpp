// The toolkit, the host, the clock and random source, and the information toggle.

#include "shell/host.hpp"
#include "shell/informacion.hpp"
#include "shell/random.hpp"
#include "shell/utf8.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace quince {
namespace {

// A small game with the two panels, laid out with the information panel shown,
// that can also ask for a scene load from inside a press.
class PanelGame : public Game {
public:
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    void Informacion() { toggleInformation(todo, informacion, b); }
    std::int32_t flag() const { return b; }
    void setFlag(std::int32_t f) { b = f; }

    int refreshes = 0;
    static inline int alive = 0;
    PanelGame() { ++alive; }
    ~PanelGame() override { --alive; }

private:
    void start() override { showPlayPanel(todo, informacion); }
    void refresh() override { ++refreshes; }
    std::int32_t b = 0;
};

std::unique_ptr<Scene> makePanelScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>("Panel");
    auto& game = scene->makeGame<PanelGame>();
    Navigator& navigator = context.navigator;
    auto& root = scene->root();
    game.todo = &scene->expose("todo", root.add<DisplayObject>("todo", Rect{0, 0, 720, 1000}));
    game.informacion = &scene->expose(
        "informacion", root.add<DisplayObject>("informacion", Rect{0, 0, 720, 1000}));
    game.todo->setShown(false); // laid out the wrong way round on purpose
    root.add<Button>("info", Rect{0, 1000, 720, 280}).bind("Informacion", [&game] {
        game.Informacion();
    });
    // One button inside the play panel, one over it outside.
    game.todo->add<Button>("dentro", Rect{0, 0, 100, 100}).bind("Dentro", [] {});
    // Loads another scene, then keeps using its own game object: must be safe.
    game.todo->add<Button>("salir", Rect{100, 0, 100, 100}).bind("Salir", [&game, &navigator] {
        navigator.loadScene("Intro");
        game.Informacion();
    });
    return scene;
}

std::unique_ptr<Scene> makeEmptyScene(SceneContext&) {
    return std::make_unique<Scene>("Intro");
}

constexpr std::array<SceneEntry, 2> testScenes{
    {{"Panel", makePanelScene}, {"Intro", makeEmptyScene}}};

class HostTest : public ::testing::Test {
protected:
    HostTest() : host(platform, testScenes) { host.load("Panel"); }
    PanelGame& game() { return *static_cast<PanelGame*>(host.scene()->game()); }
    DisplayObject& element(std::string_view name) {
        for (const auto& f : host.scene()->fields()) {
            if (f.name == name)
                return *f.element;
        }
        throw std::runtime_error("no field");
    }

    SimulatedPlatform platform;
    Host host;
};

TEST_F(HostTest, ScreenStartOpensOnThePlayPanelWhateverTheLayout) {
    EXPECT_TRUE(element("todo").visible());
    EXPECT_FALSE(element("informacion").visible());
    EXPECT_EQ(game().flag(), 0);
}

TEST_F(HostTest, InformationToggleAlternatesStartingWithInformation) {
    struct Step {
        bool todo, informacion;
        std::int32_t flag;
    };
    const std::array<Step, 3> steps{{{false, true, 1}, {true, false, 0}, {false, true, 1}}};
    for (const auto& step : steps) {
        ASSERT_EQ(host.press("Informacion"), Host::Press::Done);
        EXPECT_EQ(element("todo").shown(), step.todo);
        EXPECT_EQ(element("informacion").shown(), step.informacion);
        EXPECT_EQ(game().flag(), step.flag);
    }
}

TEST_F(HostTest, InformationToggleIgnoresAnUnknownFlag) {
    game().setFlag(7);
    host.press("Informacion");
    EXPECT_TRUE(element("todo").shown());
    EXPECT_FALSE(element("informacion").shown());
    EXPECT_EQ(game().flag(), 7);
}

TEST_F(HostTest, ButtonsInsideAHiddenPanelCannotBePressed) {
    host.press("Informacion"); // hides the play panel
    EXPECT_EQ(host.press("Dentro"), Host::Press::Hidden);
    EXPECT_EQ(host.press("NoSuchOperation"), Host::Press::UnknownOperation);
    // The hit test agrees: nothing to press where the hidden button lies.
    EXPECT_EQ(host.scene()->buttonAt({50, 50}), nullptr);
    host.press("Informacion");
    EXPECT_EQ(host.scene()->buttonAt({50, 50})->operation(), "Dentro");
}

TEST_F(HostTest, SceneLoadAskedForInAPressWaitsUntilThePressReturns) {
    ASSERT_EQ(PanelGame::alive, 1);
    // The press goes on using its game object after asking for the menu; the
    // sanitizer build would catch a use after free, the count a missed destroy.
    EXPECT_EQ(host.press("Salir"), Host::Press::Done);
    EXPECT_EQ(host.scene()->name(), "Intro");
    EXPECT_EQ(PanelGame::alive, 0);
}

TEST_F(HostTest, UnknownSceneNamesChangeNothing) {
    EXPECT_FALSE(host.load("Nowhere"));
    host.loadScene("Nowhere");
    EXPECT_EQ(host.scene()->name(), "Panel");
}

TEST_F(HostTest, FramesReachTheGameOncePerFrame) {
    host.frame();
    host.frame();
    EXPECT_EQ(game().refreshes, 2);
}

TEST(Visibility, FollowsEveryAncestor) {
    DisplayObject root("root", {});
    auto& panel = root.add<DisplayObject>("panel", Rect{});
    auto& inner = panel.add<DisplayObject>("inner", Rect{});
    auto& leaf = inner.add<DisplayObject>("leaf", Rect{});
    EXPECT_TRUE(leaf.visible());
    panel.setShown(false);
    EXPECT_FALSE(leaf.visible());
    EXPECT_TRUE(leaf.shown()) << "its own flag is untouched";
    panel.setShown(true);
    leaf.setShown(false);
    EXPECT_TRUE(inner.visible());
    EXPECT_FALSE(leaf.visible());
}

TEST(SimulatedClock, MovesByItselfAfterAThousandReads) {
    SimulatedClock clock;
    for (int i = 0; i < SimulatedClock::readsPerTick - 1; ++i)
        ASSERT_EQ(clock.ticks(), 0);
    EXPECT_EQ(clock.ticks(), 0);
    EXPECT_EQ(clock.ticks(), 1);
    clock.wait(250);
    EXPECT_EQ(clock.ticks(), 251);
}

// A clock that only moves when told to, as a stalled real one.
struct StillClock : Clock {
    std::int64_t ticks() override { return now; }
    std::int64_t now = 100;
};

// What the games read is written down as it was, and played back read for
// read: a loop waiting for a tick that never comes sees it move after a while
// and never back; a tape read past its end goes on moving, and says so.
TEST(TapedClock, WritesDownPlaysBackAndNeverGoesBack) {
    StillClock real;
    TapedClock taped(real);
    std::uint32_t reads = 0;
    while (taped.ticks() < 102)
        ++reads;
    EXPECT_EQ(reads, 2 * TapedClock::spinReads) << "a spin on a still clock sees it move";
    EXPECT_EQ(taped.peek(), 102);
    real.now = 101; // the real clock moves on, but not yet past where the spin took it
    EXPECT_EQ(taped.ticks(), 102);
    real.now = 90; // a real clock set back is followed
    EXPECT_EQ(taped.ticks(), 90);
    const ClockReads written = taped.take();
    const ClockReads expected{
        {100, TapedClock::spinReads}, {101, TapedClock::spinReads}, {102, 3}, {90, 1}};
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(taped.take().empty()) << "taken once";

    taped.play(written);
    for (std::uint32_t k = 0; k < 2 * TapedClock::spinReads; ++k)
        ASSERT_EQ(taped.ticks(), k < TapedClock::spinReads ? 100 : 101);
    EXPECT_EQ(taped.peek(), 102);
    EXPECT_EQ(taped.ticks(), 102);
    EXPECT_EQ(taped.ticks(), 102);
    EXPECT_FALSE(taped.stopPlaying()) << "one reading left unread passed for exact";
    taped.play({{5, 1}});
    EXPECT_EQ(taped.ticks(), 5);
    EXPECT_EQ(taped.ticks(), 6) << "past the tape the clock moves on by itself";
    EXPECT_EQ(taped.ticks(), 7);
    EXPECT_FALSE(taped.stopPlaying()) << "reading past the tape passed for exact";
    taped.play({{5, 2}});
    taped.ticks();
    taped.ticks();
    EXPECT_TRUE(taped.stopPlaying());
    EXPECT_TRUE(taped.take().empty()) << "what was played back is not written down again";
}

TEST(RandomSource, SameTickGivesEqualDraws) {
    SimulatedClock clock;
    RandomSource first(static_cast<std::uint64_t>(clock.ticks()));
    RandomSource second(static_cast<std::uint64_t>(clock.ticks()));
    EXPECT_EQ(first.randomBetween(0, 10), second.randomBetween(0, 10));
}

// A retry loop that makes a source per try repeats its numbers until the
// clock moves, then gets fresh ones, and ends at the first try that passes.
TEST(RandomSource, RetryLoopEndsOnceTheTickMoves) {
    SimulatedClock clock;
    const std::int32_t previous = RandomSource(0).randomBetween(0, 10);
    int tries = 0;
    std::int32_t drawn = previous;
    while (drawn == previous) {
        drawn = RandomSource(static_cast<std::uint64_t>(clock.ticks())).randomBetween(0, 10);
        ++tries;
        ASSERT_LT(tries, 100 * SimulatedClock::readsPerTick) << "the loop never ends";
    }
    EXPECT_GE(tries, SimulatedClock::readsPerTick) << "tick 0 repeats the previous digit";
    EXPECT_NE(drawn, previous);
}

TEST(RandomSource, StaysInRangeAndReachesEveryValue) {
    struct Case {
        std::int32_t lo, hi;
    };
    for (const Case c : {Case{0, 10}, Case{1, 7}, Case{0, 2}, Case{-10, 11}}) {
        RandomSource source(42);
        std::set<std::int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const auto n = source.randomBetween(c.lo, c.hi);
            ASSERT_GE(n, c.lo);
            ASSERT_LT(n, c.hi);
            seen.insert(n);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo));
    }
    EXPECT_EQ(RandomSource(1).randomBetween(5, 5), 5) << "an empty range gives its bottom";
}

// The algorithm is ours so that a seed means the same numbers everywhere:
// these values are the contract.
TEST(RandomSource, SequenceIsFixedForASeed) {
    RandomSource source(0);
    std::array<std::int32_t, 8> digits{};
    for (auto& d : digits)
        d = source.randomBetween(0, 10);
    RandomSource again(0);
    for (const auto d : digits)
        EXPECT_EQ(again.randomBetween(0, 10), d);
    EXPECT_EQ(RandomSource(0).next(), 0xE220A8397B1DCDAFULL);
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string_view in, out;
    };
    const std::array<Case, 6> cases{{
        {"abc", "abc"},
        {"\xC3\xB1", "\xC3\xB1"}, // ñ stays
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                    // stray byte
        {"\xC3", "\xEF\xBF\xBD"},                                 // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
    }};
    for (const auto& c : cases)
        EXPECT_EQ(utf8::sanitize(c.in), c.out);
}

TEST(InputField, CapsByCharactersNotBytes) {
    InputField field("f", {}, {}, colours::white, {});
    field.maxLength = 4;
    field.type("\xC3\xB1"
               "1234"); // ñ1234
    EXPECT_EQ(field.text(), "\xC3\xB1"
                            "123");
    field.backspace();
    EXPECT_EQ(field.text(), "\xC3\xB1"
                            "12");
    field.setText(
        "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"); // five euro signs
    EXPECT_EQ(utf8::length(field.text()), 4u);
    field.setText("1\n2\t3\x7F"); // a pasted line is still one line
    EXPECT_EQ(field.text(), "123");
}

// What a one-line field drops, after broken bytes have become U+FFFD, and
// what it keeps right next to it.
TEST(InputField, DropsControlsSeparatorsAndBidiControls) {
    struct Case {
        const char* what;
        std::string_view in, out;
    };
    const Case cases[] = {
        {"C0 controls and DEL", "1\n2\t3\r\x1B\x7F", "123"},
        {"U+0080, first C1 control", "a\xC2\x80z", "az"},
        {"U+0085, next line", "a\xC2\x85z", "az"},
        {"U+009F, last C1 control", "a\xC2\x9Fz", "az"},
        {"U+00A0, no-break space, kept", "a\xC2\xA0z", "a\xC2\xA0z"},
        {"U+061C, Arabic letter mark", "a\xD8\x9Cz", "az"},
        {"U+061B, Arabic semicolon, kept", "a\xD8\x9Bz", "a\xD8\x9Bz"},
        {"U+200D, zero width joiner, kept", "a\xE2\x80\x8Dz", "a\xE2\x80\x8Dz"},
        {"U+200E, left-to-right mark", "a\xE2\x80\x8Ez", "az"},
        {"U+200F, right-to-left mark", "a\xE2\x80\x8Fz", "az"},
        {"U+2028, line separator", "a\xE2\x80\xA8z", "az"},
        {"U+2029, paragraph separator", "a\xE2\x80\xA9z", "az"},
        {"U+202A, left-to-right embedding", "a\xE2\x80\xAAz", "az"},
        {"U+202E, right-to-left override",
         "\xE2\x80\xAE"
         "4321",
         "4321"},
        {"U+202F, narrow no-break space, kept", "a\xE2\x80\xAFz", "a\xE2\x80\xAFz"},
        {"U+2066, left-to-right isolate", "a\xE2\x81\xA6z", "az"},
        {"U+2069, pop directional isolate", "a\xE2\x81\xA9z", "az"},
        {"broken bytes become U+FFFD, kept", "a\xC2\x7Fz", "a\xEF\xBF\xBDz"},
        {"a C1 control written overlong is broken bytes", "\xE0\x82\x85",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"letters of other alphabets, kept", "\xC3\xB1\xD7\x90\xE4\xB8\xAD\xF0\x9F\x98\x80",
         "\xC3\xB1\xD7\x90\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        InputField field("f", {}, {}, colours::white, {});
        field.setText(c.in);
        EXPECT_EQ(field.text(), c.out) << c.what;
    }
}

TEST(InputField, CapCountsOnlyWhatIsKept) {
    InputField field("f", {}, {}, colours::white, {});
    field.maxLength = 4;
    // Eight code points arrive, three of them dropped: the five left are cut to four.
    field.setText("\xE2\x80\xAE"
                  "12\xC2\x85"
                  "3\xE2\x81\xA6"
                  "45");
    EXPECT_EQ(field.text(), "1234");
    // Typing only what is dropped changes nothing, not even the revision.
    field.setText("12");
    const auto revision = field.revision();
    field.type("\xE2\x80\x8F");
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(field.revision(), revision);
}

} // namespace
} // namespace quince
