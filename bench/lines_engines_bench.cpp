// How long the line games' engines take for one press, at each level, over
// positions from every part of a round. Each position is its own benchmark,
// and a summary at the end gives the median and the worst per game and level.
//   build-test/bench/quince_lines_engines_bench --benchmark_min_time=0.05

#include "bench/engine_bench.hpp"
#include "games/lines/engines.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quince;

struct LineGame {
    std::string scene;
    std::unique_ptr<Engine> (*make)();
};

struct Position {
    const LineGame* game;
    std::vector<std::int32_t> row;
    int ply;
    bool anywhere; // from a round Difícil did not play
};

// Every position of rounds of Difícil against Normal and against Fácil, sides
// changing with the round: Difícil's own and the other side's, where a hint
// asks Difícil too. Then as many rounds of Normal against Normal, which wander
// off Difícil's lines: a hint, or a player key turned to Difícil halfway,
// asks it there. The rounds differ by seed.
std::vector<Position> positions(const LineGame& g, int rounds) {
    std::vector<Position> out;
    const auto engine = g.make();
    for (int round = 0; round < 2 * rounds; ++round) {
        const bool anywhere = round >= rounds;
        SimulatedPlatform platform;
        platform.clock.wait(round);
        Host host(platform, sceneTable());
        host.load(g.scene);
        host.frame();
        for (int ply = 0; ply < 200; ++ply) {
            const Game& game = *host.scene()->game();
            const int side = engine->toMove(game);
            if (side == 0)
                break;
            out.push_back({&g, host.scene()->gameState(), ply, anywhere});
            const Level other = round % 4 < 2 ? Level::Normal : Level::Facil;
            const Level level = anywhere                ? Level::Normal
                                : side == round % 2 + 1 ? other
                                                        : Level::Dificil;
            const auto press =
                engine->plan(game, level, static_cast<std::uint64_t>(round * 1000 + ply))();
            if (!press)
                break;
            host.press(*press);
            host.frame();
            host.frame();
        }
    }
    return out;
}

void choose(benchmark::State& state, const Position& p, Level level) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(p.game->scene);
    host.scene()->setGameState(p.row);
    host.frame();
    const auto engine = p.game->make();
    const Game& game = *host.scene()->game();
    std::uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->plan(game, level, seed++)());
}

} // namespace

int main(int argc, char** argv) {
    static const LineGame games[] = {{"Tateti", makeTatetiEngine},
                                     {"Tateti5", makeTateti5Engine},
                                     {"CuLinea", makeCuLineaEngine}};
    static std::vector<Position> all;
    for (const LineGame& g : games) {
        for (auto& p : positions(g, 8))
            all.push_back(p);
    }
    for (const auto& [level, name] : engineLevels) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Position& p = all[k];
            const std::string label = p.game->scene + "/" + name +
                                      (p.anywhere ? "/anywhere/" : "/") + std::to_string(k) +
                                      "_ply" + std::to_string(p.ply);
            benchmark::RegisterBenchmark(label.c_str(), choose, p, level)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    PositionSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
