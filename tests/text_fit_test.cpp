// Every text as the app draws it, with its own font at the window's real
// sizes: in every state the committed play-throughs reach, with each hint's
// note over the title, and in the rules panels, the ink of every banner,
// note, caption and line lies within the box it was given. A text that does
// not fit is drawn past its box's edge (a word too long for the width stands
// out of it whole; lines too many for the height run on below), where it is
// cut by what is drawn next or by the screen.

#include "committed_script.hpp"
#include "frontend/sdl/fonts.hpp"
#include "frontend/sdl/renderer.hpp"
#include "games/cambio_escena.hpp"
#include "games/registry.hpp"
#include "play/tools.hpp"
#include "script/script.hpp"
#include "shell/host.hpp"
#include "shell/random.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quince {
namespace {

// The default window, and a phone held upright at 360 CSS pixels across, at
// one, two and three device pixels to each: whole pixel sizes of the font
// round differently at each scale.
struct Output {
    int width, height;
    const char* name;
};
constexpr Output outputs[] = {{450, 800, "450x800"},
                              {360, 640, "360x640"},
                              {720, 1280, "720x1280"},
                              {1080, 1920, "1080x1920"}};

// What does not fit, each said once with where it was first seen.
using Problems = std::map<std::string, std::string>;

// Ink is anti-aliased: a pixel's worth of its edge may touch the next one.
constexpr float slack = 1.0f;

// Draws scenes as the app does, at one output size, and says of each text
// whose ink lies past its box where and by how much.
class Measure {
public:
    Measure(sdl::Fonts& fonts, Output output) : fonts_(fonts), output_(output) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_) {
            drawer_ =
                std::make_unique<sdl::SceneRenderer>(renderer_, fonts, QUINCE_SOURCE_DIR "/assets");
            drawer_->watchText([this](const sdl::SceneRenderer::PlacedText& t) { placed(t); });
        }
    }
    ~Measure() {
        drawer_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ready() const { return drawer_ != nullptr; }

    void look(const Scene& scene, const std::string& where, Problems& problems) {
        names_.clear();
        // The drawing pass names each text by its element.
        forEachElement(scene.root(), [&](const DisplayObject& e) { names_[&e] = &e; });
        where_ = where;
        problems_ = &problems;
        // What looks as it looked last time was measured then.
        if (gate_.due(scene, output_.width, output_.height, {}))
            drawer_->draw(scene, output_.width, output_.height);
    }

private:
    void placed(const sdl::SceneRenderer::PlacedText& t) {
        const auto found = names_.find(t.key);
        const DisplayObject* e = found == names_.end() ? nullptr : found->second;
        // A field shows the end of a long entry, cut at its edge on purpose.
        if (e && e->kind() == ElementKind::Input)
            return;
        const float left = t.box.x - t.ink.x, top = t.box.y - t.ink.y;
        const float right = t.ink.x + t.ink.w - (t.box.x + t.box.w);
        const float below = t.ink.y + t.ink.h - (t.box.y + t.box.h);
        std::string past;
        const auto side = [&](float by, const char* name) {
            if (by > slack)
                past += std::string(past.empty() ? "" : ", ") + name + " by " +
                        std::to_string(static_cast<int>(std::ceil(by))) + " px";
        };
        side(left, "left");
        side(right, "right");
        side(top, "top");
        side(below, "bottom");
        // The font breaks a word wider than the box where the box ends.
        if (TTF_Font* font = fonts_.get(t.pixelSize, t.bold)) {
            std::string word;
            for (std::size_t i = 0; i <= t.text.size(); ++i) {
                if (i < t.text.size() && t.text[i] != ' ' && t.text[i] != '\n') {
                    word += t.text[i];
                    continue;
                }
                int w = 0, h = 0;
                if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0 &&
                    static_cast<float>(w) > t.box.w + slack)
                    past += std::string(past.empty() ? "" : ", ") + "\"" + word + "\" broken, " +
                            std::to_string(w) + " px in " +
                            std::to_string(static_cast<int>(t.box.w));
                word.clear();
            }
        }
        if (past.empty())
            return;
        // Said once for each text where it is first seen.
        const std::string what = std::string(output_.name) + ": " + (e ? e->name() : "?") + " \"" +
                                 t.text + "\" spills past its box: " + past;
        problems_->emplace(what, where_);
    }

    sdl::Fonts& fonts_;
    Output output_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SceneRenderer> drawer_;
    play::FrameGate gate_;
    std::map<const void*, const DisplayObject*> names_;
    std::string where_;
    Problems* problems_ = nullptr;
};

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TTF_Init(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        if (!fonts_.usable())
            GTEST_SKIP() << "no font to measure with";
        for (const Output& o : outputs) {
            measures_.push_back(std::make_unique<Measure>(fonts_, o));
            ASSERT_TRUE(measures_.back()->ready()) << SDL_GetError();
        }
    }

    void look(const Scene& scene, const std::string& where) {
        for (auto& m : measures_)
            m->look(scene, where, problems_);
    }

    std::string listed() const {
        std::string all;
        for (const auto& [what, where] : problems_)
            all += where + " at " + what + "\n";
        return all;
    }

    sdl::Fonts fonts_;
    std::vector<std::unique_ptr<Measure>> measures_;
    Problems problems_;
};

// A note the hint gives, laid over the title of `scene` as the play layer
// lays it, on a host of its own.
void showNoteIn(std::string_view scene, const std::string& note,
                const std::function<void(const Scene&)>& look) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    if (!host.load(scene))
        return;
    play::Tools tools;
    tools.enterScene(*host.scene(), {});
    tools.showNote(note, 1);
    look(*host.scene());
}

class PlayThrough : public TextFit, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayThrough, EveryTextFitsItsBoxAtTheWindowAndOnAPhone) {
    const std::string& name = GetParam();
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    // The rules panel then has the key that sends the game, as in the window.
    runner.session().setSharer([](const std::string&) { return std::string(); });
    std::set<std::string> notes;
    testing::forEachStepOf(name, runner, [&](int number, const std::string&) {
        const Scene* scene = host.scene();
        if (!scene)
            return;
        look(*scene, name + ":" + std::to_string(number));
        if (const std::optional<Advice> advice = runner.session().hint();
            advice && !advice->note.empty())
            notes.insert(advice->note);
    });
    if (host.scene() && host.scene()->findButton("Informacion")) {
        runner.runLine("press Informacion");
        runner.runLine("frame");
        look(*host.scene(), name + ": rules");
    }
    for (const std::string& note : notes)
        showNoteIn(name, note, [&](const Scene& s) { look(s, name + ": hint's note"); });
    EXPECT_TRUE(problems_.empty()) << listed();
}

INSTANTIATE_TEST_SUITE_P(CommittedScripts, PlayThrough,
                         ::testing::ValuesIn(testing::committedScriptNames()),
                         [](const auto& info) { return info.param; });

// Rounds played at random, to their ends and on into the next, with a hint
// asked now and then: the messages the committed play-throughs never reach.
class RandomRounds : public TextFit, public ::testing::WithParamInterface<std::string> {};

TEST_P(RandomRounds, EveryTextFits) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    // The rules panel then has the key that sends the game, as in the window.
    runner.session().setSharer([](const std::string&) { return std::string(); });
    ASSERT_TRUE(host.load(GetParam()));
    RandomSource random(std::hash<std::string>{}(GetParam()));
    std::set<std::string> notes;
    for (int step = 0; step < 400; ++step) {
        const Scene* scene = host.scene();
        ASSERT_TRUE(scene && scene->name() == GetParam());
        std::vector<std::string> moves, restarts;
        forEachElement(scene->root(), [&](const DisplayObject& e) {
            if (e.kind() != ElementKind::Button || !e.visible())
                return;
            const std::string& op = static_cast<const Button&>(e).operation();
            if (op.empty() || CambioEscena::knows(op) || op == play::Session::hintOperation)
                return;
            const bool restart = op == "start" || op == "Siguiente" || op == "Informacion";
            (restart ? restarts : moves).push_back(op);
        });
        const bool restart = moves.empty() || random.randomBetween(0, 40) == 0;
        const auto& from = restart ? restarts : moves;
        if (from.empty())
            break;
        const std::string& op =
            from[static_cast<std::size_t>(random.randomBetween(0, static_cast<int>(from.size())))];
        if (const InputField* field = host.typingField(); field && field->submitOperation == op)
            runner.runLine("type " + std::to_string(random.randomBetween(1000, 10000)));
        runner.runLine("press " + op);
        runner.runLine("frame");
        look(*host.scene(), GetParam() + " step " + std::to_string(step));
        if (step % 10 == 0)
            if (const std::optional<Advice> advice = runner.session().hint();
                advice && !advice->note.empty())
                notes.insert(advice->note);
    }
    for (const std::string& note : notes)
        showNoteIn(GetParam(), note,
                   [&](const Scene& s) { look(s, GetParam() + ": hint's note"); });
    EXPECT_TRUE(problems_.empty()) << listed();
}

std::vector<std::string> games() {
    std::vector<std::string> names;
    for (const GameEntry& row : gameTable())
        if (!row.operation.empty() && row.engine)
            names.emplace_back(row.scene);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryGame, RandomRounds, ::testing::ValuesIn(games()),
                         [](const auto& info) { return info.param; });

// The menu, and every scene as it opens.
TEST_F(TextFit, EverySceneAsItOpensAndTheMenu) {
    for (const auto& row : gameTable()) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        play::Session session(host, platform);
        ASSERT_TRUE(host.load(row.scene));
        session.frame();
        look(*host.scene(), std::string(row.scene));
    }
    EXPECT_TRUE(problems_.empty()) << listed();
}

// The check itself: a word wider than its box, and more lines than a box
// holds, are both found, and a text that fits is not.
TEST_F(TextFit, FindsAWordTooWideAndLinesTooManyAndPassesWhatFits) {
    Scene scene("Prueba");
    const auto label = [&](const char* name, Rect r, const char* text) {
        scene.root().add<TextLabel>(name, r, text, TextStyle{.size = 40}, Colour{1, 1, 1, 1});
    };
    label("ancha", {10, 10, 200, 100}, "Extraordinariamente");
    label("alta", {10, 200, 600, 60}, "Una dos tres cuatro cinco seis siete ocho nueve diez once");
    label("cabe", {10, 400, 600, 100}, "Cabe");
    look(scene, "fixture");
    const std::string all = listed();
    EXPECT_NE(all.find("\"Extraordinariamente\" broken"), std::string::npos) << all;
    EXPECT_NE(all.find("alta"), std::string::npos) << all;
    EXPECT_NE(all.find("bottom"), std::string::npos) << all;
    EXPECT_EQ(all.find("cabe"), std::string::npos) << all;
}

} // namespace
} // namespace quince
