// How long the work of one frame takes: the game's refresh, and drawing the
// scene with the software renderer at the design size.
//   build/bench/quince_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include "frontend/sdl/renderer.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

// A scene part way through a game.
struct Playing {
    SimulatedPlatform platform;
    Host host{platform, sceneTable()};
    explicit Playing(std::string_view scene, std::initializer_list<std::string_view> presses) {
        host.load(scene);
        for (const auto op : presses)
            host.press(op);
        host.frame();
    }
};

void reportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}

void TatetiRefresh(benchmark::State& state) {
    Playing playing("Tateti", {"circulo5", "circulo1", "circulo9", "circulo3"});
    Game& game = *playing.host.scene()->game();
    const long long before = allocations;
    for (auto _ : state)
        game.refresh();
    reportAllocations(state, before);
}
BENCHMARK(TatetiRefresh);

void TatetiSceneLoad(benchmark::State& state) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    for (auto _ : state)
        host.load("Tateti");
}
BENCHMARK(TatetiSceneLoad);

// One full frame drawn into a 720 x 1280 surface, after a first frame has
// filled the text cache, as in the app.
void draw(benchmark::State& state, std::string_view scene,
          std::initializer_list<std::string_view> presses) {
    Playing playing(scene, presses);
    TTF_Init();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        sdl::Fonts fonts;
        sdl::SceneRenderer sceneRenderer(renderer, fonts, "assets");
        sceneRenderer.draw(*playing.host.scene(), 720, 1280);
        const auto rasterised = sceneRenderer.textRasterisations();
        for (auto _ : state) {
            playing.host.frame();
            sceneRenderer.draw(*playing.host.scene(), 720, 1280);
            SDL_RenderPresent(renderer);
        }
        state.counters["text rasterised/iter"] =
            benchmark::Counter(static_cast<double>(sceneRenderer.textRasterisations() - rasterised),
                               benchmark::Counter::kAvgIterations);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

void TatetiDraw(benchmark::State& state) {
    draw(state, "Tateti", {"circulo5", "circulo1", "circulo9", "circulo3"});
}
BENCHMARK(TatetiDraw)->Unit(benchmark::kMicrosecond);

void MenuDraw(benchmark::State& state) {
    draw(state, "Intro", {});
}
BENCHMARK(MenuDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
