// The keyboard's ring, on screens of several sizes: the order Tab follows,
// the way round from either end, where it starts on a new screen and where it
// goes when its button goes out of sight.

#include "play/focus_ring.hpp"
#include "play/session.hpp"
#include "scene_fixture.hpp"

#include <cmath>
#include <vector>

namespace quince::testing {
namespace {

using play::FocusRing;
using play::Key;

// From the menu's two columns to La bomba's 64 cells, a screen with a text
// field, and one with its rules open in place of the board.
struct Screen {
    std::string_view scene;
    bool rulesOpen = false;
};
const Screen screens[] = {{"Intro"},   {"Tateti"}, {"Tateti5"},    {"Reversi"},
                          {"Numero4"}, {"Luces"},  {"Luces", true}};

class Ring : public SceneTest {
protected:
    const Scene& open(const Screen& screen) {
        load(screen.scene);
        frame();
        if (screen.rulesOpen)
            press("Informacion");
        return *host.scene();
    }
};

TEST_F(Ring, TabGoesRoundEveryStopInReadingOrderFromEitherEnd) {
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string(screen.scene) + (screen.rulesOpen ? " with its rules" : ""));
        const Scene& scene = open(screen);
        const auto stops = FocusRing::reachable(scene);
        ASSERT_GE(stops.size(), 3u);
        // Rows from the top, left to right within one.
        for (std::size_t i = 1; i < stops.size(); ++i) {
            const Rect a = stops[i - 1]->bounds(), b = stops[i]->bounds();
            EXPECT_TRUE(b.y > a.y + 8 || (std::abs(b.y - a.y) <= 8 && b.x > a.x))
                << stops[i - 1]->name() << " before " << stops[i]->name();
            EXPECT_TRUE(stops[i]->visible());
        }

        FocusRing forward;
        forward.move(scene, Key::Tab, false);
        EXPECT_EQ(forward.ringed(), stops.front()) << "the first Tab shows the first stop";
        for (std::size_t i = 1; i <= stops.size(); ++i) {
            forward.move(scene, Key::Tab, false);
            EXPECT_EQ(forward.ringed(), stops[i % stops.size()]) << "Tab " << i;
        }
        // From the first stop Shift+Tab goes round to the last, and on back.
        FocusRing backward;
        backward.move(scene, Key::Tab, true);
        EXPECT_EQ(backward.ringed(), stops.back()) << "the first Shift+Tab shows the last stop";
        backward.move(scene, Key::Tab, false);
        ASSERT_EQ(backward.ringed(), stops.front());
        for (std::size_t i = 1; i <= stops.size(); ++i) {
            backward.move(scene, Key::Tab, true);
            EXPECT_EQ(backward.ringed(), stops[(stops.size() - i) % stops.size()])
                << "Shift+Tab " << i;
        }
    }
}

TEST_F(Ring, OnANewScreenAKeyboardPlayersRingStartsOnTheFieldOrTheFirstStop) {
    FocusRing ring;
    ring.follow(open({"Tateti"}), nullptr);
    EXPECT_EQ(ring.ringed(), nullptr) << "no ring until a key is used";
    ring.move(*host.scene(), Key::Tab, true); // the last stop, as Shift+Tab goes
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        ring.forgetScene();
        const Scene& scene = open(screen);
        ring.follow(scene, host.typingField());
        const auto stops = FocusRing::reachable(scene);
        if (host.typingField())
            EXPECT_EQ(ring.ringed(), host.typingField());
        else
            EXPECT_EQ(ring.ringed(), stops.front());
    }
    // A pointer puts it away, on this screen and the next.
    ring.putAway();
    ring.forgetScene();
    ring.follow(open({"Luces"}), nullptr);
    EXPECT_EQ(ring.ringed(), nullptr);
}

TEST_F(Ring, WhenItsButtonGoesOutOfSightTheRingMovesToTheNearestStop) {
    const Scene& scene = open({"Luces"});
    FocusRing ring;
    const Button* rules = scene.findButton("Informacion");
    ASSERT_NE(rules, nullptr);
    ring.move(scene, Key::Tab, false);
    while (ring.ringed() != rules)
        ring.move(scene, Key::Tab, false);
    ring.follow(scene, nullptr); // seen where it is
    const_cast<Button*>(rules)->setShown(false);
    ring.follow(scene, nullptr);
    ASSERT_NE(ring.ringed(), nullptr);
    const Rect was = rules->bounds(), now = ring.ringed()->bounds();
    for (const DisplayObject* stop : FocusRing::reachable(scene)) {
        const Rect r = stop->bounds();
        const auto far = [&](Rect x) {
            return std::hypot(x.x + x.w / 2 - was.x - was.w / 2, x.y + x.h / 2 - was.y - was.h / 2);
        };
        EXPECT_LE(far(now), far(r) + 0.01f) << stop->name() << " is nearer";
    }
}

// The seam: the session's keys move this ring, and what it rings is what the
// front ends draw.
TEST_F(Ring, TheSessionsKeysMoveTheRingItDraws) {
    play::Session session(host, platform);
    load("Tateti");
    session.frame();
    const auto stops = session.keyboardOrder();
    ASSERT_EQ(stops, FocusRing::reachable(*host.scene()));
    session.key(Key::Tab, {.shift = true});
    EXPECT_EQ(session.overlay().ringed, stops.back());
    session.key(Key::Tab);
    EXPECT_EQ(session.overlay().ringed, stops.front());
    session.key(Key::Tab, {.shift = true});
    EXPECT_EQ(session.overlay().ringed, stops.back());
    // On a new screen, the first stop.
    session.key(Key::Back);
    session.frame();
    ASSERT_EQ(sceneName(), "Intro");
    EXPECT_EQ(session.overlay().ringed, session.keyboardOrder().front());
}

} // namespace
} // namespace quince::testing
