// How long the engines of lines and boxes, the hidden bombs and twenty-one
// take for one press, through the engine as the play layer asks it (the game
// read, the search run), over positions from every part of a game. Each
// position is its own benchmark; the median and the worst per game and level
// are printed at the end.
//   build-test/bench/quince_claiming_engines_bench

#include "bench/engine_bench.hpp"
#include "games/claiming/engines.hpp"
#include "games/claiming/papa.hpp"
#include "games/claiming/papa_engine.hpp"
#include "games/claiming/reversi_engine.hpp"
#include "games/numbers/engines.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quince;

struct Position {
    std::string scene;
    std::vector<std::int32_t> row;
    std::string label;
};

using Factory = std::unique_ptr<Engine> (*)();

// Lines and boxes, from games of Normal against Difícil: the first position of
// each game with at most so many lines left. Most of them lie where Difícil's
// search begins and is hardest.
std::vector<Position> papaPositions() {
    const int marks[] = {54, 46, 40, 38, 37, 36, 35, 34, 33, 32, 30, 26, 20, 12};
    std::vector<Position> out;
    const auto engine = makePapaEngine();
    for (std::uint64_t round = 1; round <= 4; ++round) {
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load("Papa");
        host.frame();
        std::size_t next = 0;
        for (int i = 0; i < 200 && next < std::size(marks); ++i) {
            const Game& game = *host.scene()->game();
            const int side = engine->toMove(game);
            if (side == 0)
                break;
            const PapaBoard board = papaBoardOf(dynamic_cast<const Papa&>(game));
            const int left = std::popcount(board.undrawn());
            if (left <= marks[next]) {
                out.push_back({"Papa", host.scene()->gameState(),
                               std::to_string(round) + "_" + std::to_string(left) + "lines"});
                while (next < std::size(marks) && left <= marks[next])
                    ++next;
            }
            const Level level =
                side == static_cast<int>(round % 2) + 1 ? Level::Normal : Level::Dificil;
            host.press(*engine->plan(game, level, round * 1000 + static_cast<std::uint64_t>(i))());
            host.frame();
        }
    }
    return out;
}

// The computer against itself, every `every` presses of a round.
std::vector<Position> selfPlayPositions(const char* scene, Factory make, int every) {
    std::vector<Position> out;
    const auto engine = make();
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(scene);
    host.frame();
    for (int i = 0; i < 200; ++i) {
        const Game& game = *host.scene()->game();
        if (engine->outcome(game).over)
            break;
        if (i % every == 0)
            out.push_back({scene, host.scene()->gameState(), std::to_string(i) + "presses"});
        host.press(*engine->plan(game, Level::Normal, static_cast<std::uint64_t>(i))());
        host.frame();
    }
    return out;
}

void choose(benchmark::State& state, const Position& position, Factory make, Level level) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(position.scene);
    host.scene()->setGameState(position.row);
    host.frame();
    const auto engine = make();
    const Game& game = *host.scene()->game();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->plan(game, level, 1)());
    if (position.scene == "Papa") {
        PapaSearchStats stats;
        papaChoose(papaBoardOf(dynamic_cast<const Papa&>(game)), level, 1, &stats);
        state.counters["nodes"] = static_cast<double>(stats.nodes);
        state.counters["exact"] = stats.exact;
    }
}

} // namespace

int main(int argc, char** argv) {
    static const std::vector<Position> papa = papaPositions();
    static const std::vector<Position> reversi = selfPlayPositions("Reversi", makeReversiEngine, 4);
    static const std::vector<Position> vein =
        selfPlayPositions("Veintiuno", makeVeintiunoEngine, 2);
    for (const auto& [level, name] : engineLevels) {
        for (const Position& p : papa) {
            benchmark::RegisterBenchmark(("Papa/" + std::string(name) + "/" + p.label).c_str(),
                                         choose, p, makePapaEngine, level)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // One level each: the computer plays these at random.
    for (const Position& p : reversi) {
        benchmark::RegisterBenchmark(("Reversi/normal/" + p.label).c_str(), choose, p,
                                     makeReversiEngine, Level::Normal)
            ->Unit(benchmark::kMillisecond);
    }
    for (const Position& p : vein) {
        benchmark::RegisterBenchmark(("Veintiuno/normal/" + p.label).c_str(), choose, p,
                                     makeVeintiunoEngine, Level::Normal)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    PositionSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
