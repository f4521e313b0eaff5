// What the app's renderer keeps from frame to frame. A window keeps what
// stays the same as one picture and draws over it only what changes: every
// frame of every committed play-through, drawn so, is the frame drawn whole,
// pixel for pixel, at the design's size and at the default window's, with a
// mouse going over the keys on the way. And text laid out once is kept while
// the scenes that show it are near.

#include "committed_script.hpp"
#include "frontend/sdl/fonts.hpp"
#include "frontend/sdl/renderer.hpp"
#include "games/registry.hpp"
#include "script/script.hpp"
#include "shell/host.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quince {
namespace {

// One output drawn by one renderer, kept from frame to frame.
struct Output {
    Output(sdl::Fonts& fonts, int width, int height, bool keepStill)
        : width(width), height(height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) {
            drawer =
                std::make_unique<sdl::SceneRenderer>(renderer, fonts, QUINCE_SOURCE_DIR "/assets");
            drawer->keepStill(keepStill);
        }
    }
    ~Output() {
        drawer.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(const Scene& scene, const play::Overlay& overlay) {
        drawer->draw(scene, width, height, overlay);
        SDL_RenderPresent(renderer);
    }
    // The first row that differs from the other's, or -1.
    int firstDifference(const Output& other) const {
        for (int y = 0; y < height; ++y) {
            const auto* a = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            const auto* b =
                static_cast<const Uint8*>(other.surface->pixels) + y * other.surface->pitch;
            if (std::memcmp(a, b, static_cast<std::size_t>(width) * 4) != 0)
                return y;
        }
        return -1;
    }

    int width, height;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SceneRenderer> drawer;
};

class StillLayer : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { TTF_Init(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(StillLayer, EveryFrameDrawnOverThePictureIsTheFrameDrawnWhole) {
    sdl::Fonts fonts;
    if (!fonts.usable())
        GTEST_SKIP() << "no font to draw with";
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    // The rules panel then has the key that sends the game, as in the window.
    runner.session().setSharer([](const std::string&) { return std::string(); });
    struct Size {
        int width, height;
    };
    std::vector<std::pair<std::unique_ptr<Output>, std::unique_ptr<Output>>> outputs;
    for (const Size size : {Size{720, 1280}, Size{450, 800}}) {
        outputs.emplace_back(std::make_unique<Output>(fonts, size.width, size.height, true),
                             std::make_unique<Output>(fonts, size.width, size.height, false));
        ASSERT_TRUE(outputs.back().first->drawer && outputs.back().second->drawer);
    }
    int checked = 0;
    testing::forEachStepOf(GetParam(), runner, [&](int number, const std::string& line) {
        const Scene* scene = host.scene();
        if (!scene)
            return;
        // Now and then the mouse rests on a key, which then looks so.
        if (number % 3 == 0) {
            const auto buttons = scene->gameElements();
            for (std::size_t k = static_cast<std::size_t>(number); k < buttons.size() + number;
                 ++k) {
                const DisplayObject* e = buttons[k % buttons.size()];
                if (e->kind() == ElementKind::Button && e->visible()) {
                    const Rect r = e->bounds();
                    runner.session().pointerHover({r.x + r.w / 2, r.y + r.h / 2});
                    break;
                }
            }
        }
        const play::Overlay overlay = runner.session().overlay();
        for (auto& [kept, whole] : outputs) {
            kept->draw(*scene, overlay);
            whole->draw(*scene, overlay);
            const int row = kept->firstDifference(*whole);
            ASSERT_EQ(row, -1) << GetParam() << ":" << number << " (" << line << ") at "
                               << kept->width << "x" << kept->height << ": row " << row
                               << " differs";
            ++checked;
        }
    });
    EXPECT_GT(checked, 0);
}

// Text is laid out once for as long as the last two scenes show it: the
// menu shown again after a game costs no rasterising, and a field's entries,
// each a text of its own, do not pile up without end.
TEST(KeptText, AMenuShownAgainIsNotLaidOutAgainAndEntriesDoNotPileUp) {
    TTF_Init();
    {
        sdl::Fonts fonts;
        if (!fonts.usable())
            GTEST_SKIP() << "no font to draw with";
        Output out(fonts, 450, 800, true);
        ASSERT_TRUE(out.drawer);
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        const auto show = [&](std::string_view scene) {
            ASSERT_TRUE(host.load(scene));
            host.frame();
            out.draw(*host.scene(), {});
        };
        show("Intro");
        show("Tateti");
        const std::uint64_t before = out.drawer->textRasterisations();
        show("Intro");
        EXPECT_EQ(out.drawer->textRasterisations(), before) << "the menu was laid out again";

        show("Numero4");
        for (int k = 0; k < 1500; ++k) {
            ASSERT_TRUE(host.setFieldText(std::to_string(k)));
            out.draw(*host.scene(), {});
        }
        EXPECT_LE(out.drawer->keptTexts(), 1024u);
        EXPECT_GT(out.drawer->textRasterisations(), before + 1500);
    }
    TTF_Quit();
}

INSTANTIATE_TEST_SUITE_P(CommittedScripts, StillLayer,
                         ::testing::ValuesIn(testing::committedScriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace quince
