// How long the work of one frame takes, for every scene: the game's refresh on a
// game part way through, one full draw with the software renderer at the design
// size (whole, and as the window draws it, over the picture of what stays the
// same), a scene's first frame come to from the menu, and loading the scene.
//   build-test/bench/quince_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true

#include "frontend/sdl/renderer.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"
#include "shell/random.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts every allocation, so a benchmark can show that its loop makes none.
std::atomic<long long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace quince;

// A scene part way through a game: forty presses of its buttons, in an order
// fixed by a seed, leaving out those that lead to another scene.
struct Playing {
    SimulatedPlatform platform;
    Host host{platform, sceneTable()};

    explicit Playing(const std::string& scene) {
        host.load(scene);
        std::set<std::string> leaving;
        RandomSource order(7);
        for (int i = 0; i < 40; ++i) {
            std::vector<std::string> ops;
            forEachElement(host.scene()->root(), [&](const DisplayObject& e) {
                if (e.kind() == ElementKind::Button && e.visible()) {
                    const auto& op = static_cast<const Button&>(e).operation();
                    if (!op.empty() && !leaving.count(op))
                        ops.push_back(op);
                }
            });
            if (ops.empty())
                break;
            const auto& op = ops[static_cast<std::size_t>(
                order.randomBetween(0, static_cast<std::int32_t>(ops.size())))];
            const auto serial = host.scene()->serial();
            host.press(op);
            if (host.scene()->serial() != serial) {
                leaving.insert(op);
                host.load(scene);
            }
            host.frame();
        }
    }
};

void reportPerIteration(benchmark::State& state, const char* name, long long count) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
}

void refresh(benchmark::State& state, const std::string& scene) {
    Playing playing(scene);
    Game* game = playing.host.scene()->game();
    if (!game) {
        state.SkipWithError("no game in this scene");
        return;
    }
    const long long before = allocations;
    for (auto _ : state)
        game->refresh();
    reportPerIteration(state, "allocs", allocations - before);
}

void load(benchmark::State& state, const std::string& scene) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    for (auto _ : state)
        host.load(scene);
}

// One full frame into a 720 x 1280 surface, after a first frame has filled the
// text cache, as in the app.
void draw(benchmark::State& state, const std::string& scene, bool keepStill) {
    Playing playing(scene);
    TTF_Init();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::Fonts fonts;
        sdl::SceneRenderer sceneRenderer(renderer, fonts, QUINCE_ASSET_DIR);
        sceneRenderer.keepStill(keepStill);
        playing.host.frame();
        sceneRenderer.draw(*playing.host.scene(), 720, 1280);
        const auto rasterised = sceneRenderer.textRasterisations();
        for (auto _ : state) {
            playing.host.frame();
            sceneRenderer.draw(*playing.host.scene(), 720, 1280);
            SDL_RenderPresent(renderer);
        }
        reportPerIteration(state, "text rasterised",
                           static_cast<long long>(sceneRenderer.textRasterisations() - rasterised));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

// A scene's first frame, come to from the menu: its texts laid out for the
// first time, with the fonts open and their glyphs met before, as when a
// player opens a game.
void first(benchmark::State& state, const std::string& scene) {
    TTF_Init();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::Fonts fonts;
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        for (auto _ : state) {
            state.PauseTiming();
            {
                sdl::SceneRenderer sceneRenderer(renderer, fonts, QUINCE_ASSET_DIR);
                sceneRenderer.keepStill(true);
                host.load("Intro");
                host.frame();
                sceneRenderer.draw(*host.scene(), 720, 1280);
                host.load(scene);
                host.frame();
                state.ResumeTiming();
                sceneRenderer.draw(*host.scene(), 720, 1280);
                SDL_RenderPresent(renderer);
                state.PauseTiming();
            }
            state.ResumeTiming();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

} // namespace

int main(int argc, char** argv) {
    for (const SceneEntry& entry : sceneTable()) {
        const std::string scene(entry.name);
        if (scene != "Intro")
            benchmark::RegisterBenchmark(("refresh/" + scene).c_str(), refresh, scene);
        benchmark::RegisterBenchmark(("draw/" + scene).c_str(), draw, scene, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("kept/" + scene).c_str(), draw, scene, true)
            ->Unit(benchmark::kMicrosecond);
        if (scene != "Intro")
            benchmark::RegisterBenchmark(("first/" + scene).c_str(), first, scene)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("load/" + scene).c_str(), load, scene)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
