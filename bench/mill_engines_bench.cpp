// How long the mill engines take for one press, at each level, over positions
// from every part of a game: placing, picking a piece, its destination, a
// removal, flying. Each position is its own benchmark, so the median and the
// worst over them can be read off.
//   build-test/bench/quince_mill_engines_bench --benchmark_counters_tabular=true

#include "bench/engine_bench.hpp"
#include "games/mill/engines.hpp"
#include "games/mill/mill_engine.hpp"
#include "games/mill/mill_game.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace quince;

struct Position {
    std::string scene;
    MillVariant variant;
    std::vector<std::int32_t> row;
    std::string stage;
};

// Positions from rounds of Normal against Difícil, every few presses; the
// rounds differ by seed.
std::vector<Position> positions(const std::string& scene, MillVariant variant, int perRound) {
    std::vector<Position> out;
    const auto engine = makeMillEngine(variant);
    for (std::uint64_t round = 1; round <= 3; ++round) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load(scene);
        host.frame();
        std::vector<Position> seen;
        for (int i = 0; i < 400; ++i) {
            const Game& game = *host.scene()->game();
            const auto turn = millTurnOf(dynamic_cast<const MillGame&>(game));
            if (!turn || turn->stage == MillStage::Over || turn->presses(variant) == 0)
                break;
            seen.push_back({scene, variant, host.scene()->gameState(), millStageName(turn->stage)});
            const Level level =
                turn->presser() == static_cast<int>(round % 2) + 1 ? Level::Normal : Level::Dificil;
            const auto press = engine->plan(game, level, round * 1000 + i)();
            if (!press)
                break;
            host.press(*press);
            host.frame();
        }
        // Evenly spread over the round, its end included.
        for (int k = 0; k < perRound && !seen.empty(); ++k) {
            const std::size_t at =
                seen.size() * static_cast<std::size_t>(k) / static_cast<std::size_t>(perRound);
            out.push_back(seen[at]);
        }
        if (seen.size() > 1)
            out.push_back(seen[seen.size() - 2]);
    }
    return out;
}

void choose(benchmark::State& state, const Position& position, Level level) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(position.scene);
    host.scene()->setGameState(position.row);
    host.frame();
    const auto& game = dynamic_cast<const MillGame&>(*host.scene()->game());
    const MillTurn turn = *millTurnOf(game);
    MillSearchStats stats;
    for (auto _ : state)
        benchmark::DoNotOptimize(millChoose(turn, position.variant, level, 1, &stats));
    state.counters["nodes"] = static_cast<double>(stats.nodes);
    state.counters["depth"] = stats.depth;
}

} // namespace

int main(int argc, char** argv) {
    static std::vector<Position> all;
    for (auto& p : positions("MolinoOri", MillVariant::Classic, 6))
        all.push_back(p);
    for (auto& p : positions("Molino", MillVariant::Flying, 6))
        all.push_back(p);
    for (const auto& [level, name] : engineLevels) {
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Position& p = all[k];
            const std::string label =
                p.scene + "/" + name + "/" + std::to_string(k) + "_" + p.stage;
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
