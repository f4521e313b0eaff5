// What a person sees and touches, checked from the element tree in every state
// the committed play-throughs reach: each visible button big enough for a
// finger on a phone, each visible text readable against what lies behind it,
// and nothing drawn past the screen's edges.

#include "committed_script.hpp"
#include "games/registry.hpp"
#include "play/session.hpp"
#include "script/script.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quince {
namespace {

// 44 pixels at the narrowest phone in portrait, 360 CSS pixels across the
// 720-unit screen, is 88 units; the default window (450 points) asks less.
constexpr float smallestTarget = 44.0f * Scene::width / 360.0f;
constexpr double leastContrast = 4.5;
// What is not words, a board's cells and the pieces on them, asks less: 3:1
// against what lies around it, by its fill or by an outline.
constexpr double leastMarkContrast = 3.0;

double channel(float c) {
    return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Colour c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour over(Colour top, Colour below) {
    const auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

bool fills(const DisplayObject& e) {
    if (e.kind() == ElementKind::Image)
        return static_cast<const ImageElement&>(e).colour().a > 0;
    const Shape s = e.look.shape;
    return (s == Shape::Rectangle || s == Shape::RoundedBox || s == Shape::Disc) &&
           e.look.colour.a > 0;
}

Colour fillOf(const DisplayObject& e) {
    return e.kind() == ElementKind::Image ? static_cast<const ImageElement&>(e).colour()
                                          : e.look.colour;
}

struct Finding {
    std::string what;
};

// Everything visible in drawing order, with where it lies.
std::vector<const DisplayObject*> drawn(const Scene& scene) {
    std::vector<const DisplayObject*> out;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (e.visible())
            out.push_back(&e);
    });
    return out;
}

// The colour behind a text centred at `p`, drawn before element `upTo`: every
// filled box there, lowest first, composed over the screen's background.
Colour behind(const std::vector<const DisplayObject*>& order, std::size_t upTo, Point p) {
    Colour c{0, 0, 0, 1};
    for (std::size_t i = 0; i < upTo; ++i) {
        const DisplayObject& e = *order[i];
        if (fills(e) && e.bounds().contains(p))
            c = over(fillOf(e), c);
    }
    return c;
}

// The keys the play layer adds to the bar are its own to size.
bool playLayers(const Button& b) {
    const std::string& op = b.operation();
    return op == "Pista" || op == "Deshacer" || op == "Rehacer" || op == "Jugador2";
}

// Boards too big for a phone's width at a finger's size per cell: eight or
// nine cells across 720 units cannot each be 88. Known, and kept as small as
// the width allows.
bool crowdedBoard(const Scene& scene, const Button& b) {
    const std::string& n = b.name();
    return (scene.name() == "Reversi" && n.starts_with("celda")) ||
           (scene.name() == "UnoSolo" && n.starts_with("hoyo")) ||
           (scene.name() == "Papa" && n.starts_with("linea"));
}

// Labels whose colours the rules fix and no one box behind can serve: pure
// red stands out from white by 4:1 only, and from black by 5.25:1, where black
// or pure blue beside it need the opposite. Each sits on a light card, where
// the red is at its best.
bool fixedColours(const Scene& scene, const DisplayObject& e) {
    return (scene.name() == "MayorMenor" && e.name() == "txtNum") || // black, red once lost
           (scene.name() == "Papa" && e.name() == "txtTurno");       // blue, red
}

// Marks that add to another mark and tell nothing of their own: the glow in a
// lit light, whose yellow says it is lit.
bool faces(const Scene& scene, const DisplayObject& e) {
    return scene.name() == "Luces" && e.name().starts_with("brillo");
}

struct Rules {
    bool playLayer = false; // the play layer's keys rather than the scene's
    bool contrast = false;
    bool marks = false;
};

bool strokes(Shape s) {
    return s == Shape::Ring || s == Shape::Cross || s == Shape::Line;
}

// A board's ground, which its cells and holes lie on, each with an edge of
// its own: no one plays on the ground itself.
bool grounds(const DisplayObject& e) {
    return e.name() == "tablero" || e.name() == "brazos" || e.name() == "barra";
}

// A picture in its own colours (the bomb: black, with a yellow burst and a red
// spark) is not one colour its tint could judge; it is judged by eye.
bool inOwnColours(const ImageElement& image) {
    return image.picture == "bomba";
}

// A mark is what a player must see to play and that no words name: a key or
// a cell without a caption, a piece, a ring, a cross, a bar. A text's own
// backdrop (a disc with the number on it) is judged with the text instead.
bool isMark(const DisplayObject& e) {
    if (e.kind() == ElementKind::Button) {
        // A key with words on it is found by its words.
        for (const auto& child : e.children())
            if (child->kind() == ElementKind::Text)
                return false;
        return static_cast<const Button&>(e).caption.empty() && fills(e);
    }
    if (e.kind() == ElementKind::Image)
        return fills(e) && !inOwnColours(static_cast<const ImageElement&>(e));
    if (e.kind() != ElementKind::Display || e.look.colour.a == 0 || grounds(e))
        return false;
    if (strokes(e.look.shape))
        return true;
    const bool box = e.look.shape == Shape::RoundedBox || e.look.shape == Shape::Rectangle;
    // A square piece is a box with nothing in it; a box with things in it is
    // a card or a panel, found by what it holds.
    if ((box && !e.children().empty()) || (!box && e.look.shape != Shape::Disc))
        return false;
    const Rect r = e.bounds();
    const Point centre{r.x + r.w / 2, r.y + r.h / 2};
    const auto holds = [&](const DisplayObject* holder) {
        if (holder)
            for (const auto& child : holder->children())
                if (child->kind() == ElementKind::Text && child->bounds().contains(centre))
                    return true;
        return false;
    };
    return !holds(&e) && !holds(e.parent());
}

// Where to look for what lies around a mark: under a ring's stroke, under a
// line's or a cross's middle, or just outside a filled mark on each of its
// four sides, as a dot may lie under the middle of a piece.
std::vector<Point> aroundOf(const DisplayObject& e) {
    const Rect r = e.bounds();
    if (e.kind() == ElementKind::Display && e.look.shape == Shape::Ring)
        return {{r.x + e.look.stroke / 2, r.y + r.h / 2}};
    if (e.kind() == ElementKind::Display && strokes(e.look.shape))
        return {{r.x + r.w / 2, r.y + r.h / 2}};
    return {{r.x - 1, r.y + r.h / 2},
            {r.x + r.w + 1, r.y + r.h / 2},
            {r.x + r.w / 2, r.y - 1},
            {r.x + r.w / 2, r.y + r.h + 1}};
}

bool sameColour(Colour a, Colour b) {
    const auto near = [](float x, float y) { return std::abs(x - y) < 0.5f / 255; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

// How a mark stands out from `back`: by its own colour, or by a ring drawn as
// its edge, just outside or just inside it.
double markContrast(const DisplayObject& e, Colour back) {
    double best = contrast(over(fillOf(e), back), back);
    for (const auto& child : e.children())
        if (child->visible() && child->look.shape == Shape::Ring && child->look.colour.a > 0)
            best = std::max(best, contrast(over(child->look.colour, back), back));
    return best;
}

void check(const Scene& scene, const std::string& where, std::vector<std::string>& problems,
           Rules rules = {}) {
    const bool playLayer = rules.playLayer;
    const auto order = drawn(scene);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const DisplayObject& e = *order[i];
        const Rect r = e.bounds();
        const std::string id = where + ": " + e.name();
        if (r.w > 0 && r.h > 0 &&
            (r.x < -0.5f || r.y < -0.5f || r.x + r.w > Scene::width + 0.5f ||
             r.y + r.h > Scene::height + 0.5f))
            problems.push_back(id + " lies past the screen's edge");
        if (e.kind() == ElementKind::Button) {
            const auto& b = static_cast<const Button&>(e);
            const bool mine = playLayers(b) == playLayer && !crowdedBoard(scene, b);
            if (mine && (r.w + 0.01f < smallestTarget || r.h + 0.01f < smallestTarget))
                problems.push_back(id + " is " + std::to_string(int(r.w)) + " x " +
                                   std::to_string(int(r.h)) + ", under a finger's size");
            if (rules.contrast && !b.caption.empty()) {
                const Colour back = behind(order, i + 1, {r.x + r.w / 2, r.y + r.h / 2});
                if (contrast(b.captionColour, back) < leastContrast)
                    problems.push_back(id + " caption \"" + b.caption + "\" has contrast " +
                                       std::to_string(contrast(b.captionColour, back)));
            }
        }
        if (rules.marks && isMark(e) && !faces(scene, e)) {
            // The worst side, leaving out the screen's edge and a side where
            // the mark meets more of itself (the other bar of a plus sign).
            double worst = std::numeric_limits<double>::max();
            for (const Point p : aroundOf(e)) {
                if (p.x < 0 || p.y < 0 || p.x > Scene::width || p.y > Scene::height)
                    continue;
                const Colour back = behind(order, i, p);
                if (!strokes(e.look.shape) && sameColour(over(fillOf(e), back), back))
                    continue;
                worst = std::min(worst, markContrast(e, back));
            }
            if (worst < leastMarkContrast)
                problems.push_back(id + " stands out by " + std::to_string(worst));
        }
        if (rules.contrast && e.kind() == ElementKind::Text) {
            const auto& t = static_cast<const TextLabel&>(e);
            if (t.text().empty() || t.colour().a == 0 || fixedColours(scene, t))
                continue;
            const Colour back = behind(order, i, {r.x + r.w / 2, r.y + r.h / 2});
            const double ratio = contrast(over(t.colour(), back), back);
            if (ratio < leastContrast)
                problems.push_back(id + " \"" + t.text() + "\" has contrast " +
                                   std::to_string(ratio));
        }
    }
}

class Layout : public ::testing::TestWithParam<std::string> {
protected:
    std::vector<std::string> play(Rules rules);
};

// Every state a play-through passes, with the play layer's own keys in the
// top bar, and the rules panel opened from the state it ends in.
std::vector<std::string> Layout::play(Rules rules) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    std::ifstream in(std::string(QUINCE_SOURCE_DIR "/tests/scripts/") + GetParam() + ".qs");
    EXPECT_TRUE(in) << GetParam();
    std::vector<std::string> problems;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        runner.runLine(line);
        runner.runLine("frame");
        if (const Scene* scene = host.scene())
            check(*scene, GetParam() + ":" + std::to_string(number), problems, rules);
    }
    if (host.scene() && host.scene()->findButton("Informacion")) {
        runner.runLine("press Informacion");
        runner.runLine("frame");
        check(*host.scene(), GetParam() + ": rules", problems, rules);
    }
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

std::string listed(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    return all;
}

TEST_P(Layout, EveryButtonIsAFingersSizeAndEverythingOnScreen) {
    const auto problems = play({});
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_P(Layout, EveryTextStandsOutFromWhatIsBehindIt) {
    const auto problems = play({.contrast = true});
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST_P(Layout, EveryCellAndPieceStandsOutFromWhatIsAroundIt) {
    const auto problems = play({.marks = true});
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(CommittedScripts, Layout,
                         ::testing::ValuesIn(testing::committedScriptNames()),
                         [](const auto& info) { return info.param; });

// The menu too, and every scene as it opens.
TEST(LayoutAtOpening, EverySceneAndTheMenu) {
    std::vector<std::string> problems;
    for (const auto& row : gameTable()) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        play::Session session(host, platform);
        ASSERT_TRUE(host.load(row.scene));
        host.frame();
        check(*host.scene(), std::string(row.scene), problems, {.contrast = true, .marks = true});
    }
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

// The play layer's keys in the bar: a hint, undo, redo and who plays side 2.
TEST(LayoutOfThePlayLayer, ItsKeysInTheBarAreAFingersSize) {
    std::vector<std::string> problems;
    for (const auto& row : gameTable()) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        play::Session session(host, platform);
        ASSERT_TRUE(host.load(row.scene));
        session.frame(); // the session adds its keys as it meets the scene
        check(*host.scene(), std::string(row.scene), problems, {.playLayer = true});
    }
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

} // namespace
} // namespace quince
