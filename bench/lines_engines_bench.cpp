// How long the line games' engines take for one press, at each level, over
// positions from every part of a round. Each position is its own benchmark,
// and a summary at the end gives the median and the worst per game and level.
//   build-hF/bench/quince_lines_engines_bench --benchmark_min_time=0.05
//
// Then a sweep of four in a row's Difícil over some ten thousand positions of
// random rounds, each timed once, for its median, its 99th centile and its
// worst; random play wanders far off the book, into the grids of 8 to 12
// stones that are the hardest to solve:
//   build-hF/bench/quince_lines_engines_bench --benchmark_filter=Sweep

#include "bench/engine_bench.hpp"
#include "games/lines/en_linea.hpp"
#include "games/lines/en_linea_engine.hpp"
#include "games/lines/engines.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"
#include "shell/random.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Every position of rounds of random drops by both sides, until `count` are
// gathered, with the drops that led to each ("3344", columns from 0).
struct Sweep {
    std::vector<std::vector<std::int32_t>> rows;
    std::vector<std::string> drops;
};
Sweep randomPositions(std::size_t count) {
    Sweep out;
    RandomSource random(2024);
    const auto engine = makeCuLineaEngine();
    while (out.rows.size() < count) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load("CuLinea");
        host.frame();
        std::string drops;
        while (out.rows.size() < count) {
            const Game& game = *host.scene()->game();
            if (engine->toMove(game) == 0)
                break;
            out.rows.push_back(host.scene()->gameState());
            out.drops.push_back("drops '" + drops + "'");
            const auto board = EnLineaBoard::fromGame(dynamic_cast<const EnLinea&>(game));
            int c = random.randomBetween(0, EnLineaBoard::columns);
            while (!board->canDrop(c))
                c = (c + 1) % EnLineaBoard::columns;
            host.press(EnLinea::columnOperations[static_cast<std::size_t>(c)].name);
            host.frame();
            host.frame();
            drops += static_cast<char>('0' + c);
        }
    }
    return out;
}

// Difícil's drop, once per position: the sweep's figures are single runs, so
// its median and centiles are of positions, not of repeats.
void sweep(benchmark::State& state, const Sweep& positions) {
    std::vector<std::pair<double, std::size_t>> times;
    const auto engine = makeCuLineaEngine();
    for (auto _ : state) {
        times.clear();
        for (std::size_t k = 0; k < positions.rows.size(); ++k) {
            SimulatedPlatform platform;
            Host host(platform, sceneTable());
            host.load("CuLinea");
            host.scene()->setGameState(positions.rows[k]);
            host.frame();
            const Game& game = *host.scene()->game();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(engine->plan(game, Level::Dificil, k)());
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            times.push_back({took.count(), k});
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))].first;
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = times.back().first;
    std::printf("CuLinea/dificil sweep: median %.3f ms  p99 %.3f ms  worst %.3f ms  over %zu "
                "positions\n",
                at(0.5), at(0.99), times.back().first, times.size());
    for (std::size_t i = times.size() - std::min<std::size_t>(5, times.size()); i < times.size();
         ++i) {
        const std::string& d = positions.drops[times[i].second];
        std::printf("  %9.3f ms  %s\n", times[i].first, d.c_str());
    }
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
    // Random rounds first, then every position of the rounds between levels,
    // Difícil's own and the other side's.
    static Sweep swept = randomPositions(10'000);
    for (auto& p : positions(games[2], 8)) {
        swept.rows.push_back(p.row);
        swept.drops.emplace_back("a round between levels, stone " + std::to_string(p.ply));
    }
    benchmark::RegisterBenchmark("CuLineaSweep/dificil/random_rounds", sweep, swept)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    PositionSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
