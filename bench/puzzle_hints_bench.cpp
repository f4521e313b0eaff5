// How long a hint takes in each one-player game, over positions from every part
// of a game. Each position is its own benchmark, and a summary at the end gives
// the median and the worst per game, in processor time (the machine may be
// busy with other work; a hint is one thread).
//   build-test/bench/quince_puzzle_hints_bench --benchmark_min_time=0.05
//
// The peg boards are timed twice: the search alone from each position (what a
// hint costs the first time it is asked there), and the hint through the
// engine, which answers at once while the player follows its plan. The search
// is timed on random games, their first twelve jumps apart from the rest: a
// few jumps from the start, the larger board can be past saving with no proof
// of it short of a search to the end, which is where the worst times are. The code
// breaker keeps the second guess after the first guess it advises; a first
// guess of the player's own makes the same search without that, so positions
// after one are timed too. The bars' table is built at the first hint, timed
// once before the benchmarks.

#include "bench/engine_bench.hpp"
#include "games/numbers/hint_engines.hpp"
#include "games/registry.hpp"
#include "games/solitaire/engines.hpp"
#include "games/solitaire/peg_engine.hpp"
#include "shell/host.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace quince;

struct Puzzle {
    std::string scene;
    std::unique_ptr<Engine> (*make)();
};

struct Position {
    const Puzzle* puzzle;
    std::vector<std::int32_t> row;
    std::string label;
};

// A host on a scene, for making positions and for timing them.
struct Table {
    SimulatedPlatform platform;
    Host host{platform, sceneTable()};
    explicit Table(const std::string& scene, std::int64_t wait = 0) {
        platform.clock.wait(wait);
        host.load(scene);
        host.frame();
    }
    const Game& game() const { return *host.scene()->game(); }
    std::vector<std::int32_t> row() const { return host.scene()->gameState(); }
};

// Positions met by following the hints from new games, `presses` at most each.
std::vector<Position> followed(const Puzzle& p, int games, int presses, int every = 1) {
    std::vector<Position> out;
    const auto engine = p.make();
    for (int g = 0; g < games; ++g) {
        Table t(p.scene, 7919 * g + 13);
        for (int i = 0; i < presses && engine->toMove(t.game()) == 1; ++i) {
            if (i % every == 0)
                out.push_back({&p, t.row(), "g" + std::to_string(g) + "_" + std::to_string(i)});
            const Advice a = engine->advise(t.game(), static_cast<std::uint64_t>(i));
            if (!a.press)
                break;
            if (!a.text.empty())
                t.host.setFieldText(a.text);
            t.platform.clock.wait(31);
            t.host.press(*a.press);
            t.host.frame();
        }
    }
    return out;
}

// Code-breaker positions after a first guess of the player's own, then hints.
std::vector<Position> ownFirstGuess(const Puzzle& p) {
    std::vector<Position> out;
    const auto engine = p.make();
    for (const char* first : {"4567", "1234", "9876", "0918"}) {
        for (int g = 0; g < 3; ++g) {
            Table t(p.scene, 104729 * g + 7);
            t.host.setFieldText(first);
            t.host.press("Generar");
            t.host.frame();
            for (int i = 1; i < 8 && engine->toMove(t.game()) == 1; ++i) {
                out.push_back(
                    {&p, t.row(),
                     std::string(first) + "_g" + std::to_string(g) + "_" + std::to_string(i)});
                const Advice a = engine->advise(t.game(), 1);
                t.host.setFieldText(a.text);
                t.host.press("Generar");
                t.host.frame();
            }
        }
    }
    return out;
}

// Lights at random, solvable or not.
std::vector<Position> lights(const Puzzle& p, int count) {
    std::vector<Position> out;
    std::mt19937 random(5);
    for (int k = 0; k < count; ++k) {
        Table t(p.scene, k);
        std::vector<std::int32_t> row = t.row();
        for (int i = 0; i < 25; ++i)
            row[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() & 1);
        out.push_back({&p, row, std::to_string(k)});
    }
    return out;
}

// Peg positions from random games: each game's start and its first `early`
// jumps one by one (the hardest to settle), then every `every`-th position to
// its end.
std::vector<Position> pegPositions(const Puzzle& p, std::vector<PegJump> (*legal)(PegMask),
                                   int games, int early, int every, bool late) {
    std::vector<Position> out;
    Table t(p.scene);
    const std::vector<std::int32_t> start = t.row();
    // The row is the holes, the marks, the presses of the pair, the count of
    // pegs and the information toggle.
    const std::size_t holes = (start.size() - 3) / 2;
    std::mt19937 random(99);
    for (int game = 0; game < games; ++game) {
        PegMask pegs = 0;
        for (std::size_t i = 0; i < holes; ++i)
            pegs |= start[i] != 0 ? PegMask{1} << i : 0;
        for (int jumps = 0;; ++jumps) {
            const bool kept = late ? jumps > early && jumps % every == 0
                                   : jumps <= early && (jumps > 0 || game == 0);
            if (kept) {
                std::vector<std::int32_t> row = start;
                for (std::size_t i = 0; i < holes; ++i)
                    row[i] = static_cast<std::int32_t>(pegs >> i & 1);
                row[2 * holes + 1] = std::popcount(pegs);
                out.push_back(
                    {&p, row, "g" + std::to_string(game) + "_jumps" + std::to_string(jumps)});
            }
            const auto moves = legal(pegs);
            if (moves.empty())
                break;
            const PegJump& m = moves[random() % moves.size()];
            pegs = (pegs & ~(PegMask{1} << m.from) & ~(PegMask{1} << m.over)) | PegMask{1} << m.to;
        }
    }
    return out;
}

void hint(benchmark::State& state, const Position& p) {
    Table t(p.puzzle->scene);
    t.host.scene()->setGameState(p.row);
    t.host.frame();
    const auto engine = p.puzzle->make();
    std::uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->advise(t.game(), seed++));
}

void search(benchmark::State& state, const Position& p, PegPlan (*solve)(PegMask, PegBudget),
            PegBudget budget) {
    PegMask pegs = 0;
    const std::size_t holes = (p.row.size() - 3) / 2;
    for (std::size_t i = 0; i < holes; ++i)
        pegs |= p.row[i] != 0 ? PegMask{1} << i : 0;
    for (auto _ : state) {
        const PegPlan plan = solve(pegs, budget);
        benchmark::DoNotOptimize(plan.jumps.data());
        state.counters["goal"] = static_cast<double>(plan.goal);
        state.counters["nodes"] = static_cast<double>(plan.nodes);
    }
}

} // namespace

int main(int argc, char** argv) {
    static const Puzzle luces{"Luces", makeLucesEngine};
    static const Puzzle solito{"Solito", makeSolitoEngine};
    static const Puzzle unoSolo{"UnoSolo", makeUnoSoloEngine};
    static const Puzzle numero4{"Numero4", makeNumero4Engine};
    static const Puzzle mayorMenor{"MayorMenor", makeMayorMenorEngine};
    static const Puzzle masMenos{"MasMenos", makeMasMenosEngine};
    static const Puzzle preso{"Preso", makePresoEngine};

    {
        Table t("Preso");
        const auto engine = makePresoEngine();
        const auto from = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine->advise(t.game(), 1));
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - from;
        std::printf("Preso: the first hint, which builds the bars' table, took %.3f ms\n",
                    took.count());
    }

    static std::vector<Position> hinted;
    const auto add = [](std::vector<Position> more) {
        hinted.insert(hinted.end(), more.begin(), more.end());
    };
    add(lights(luces, 40));
    add(followed(numero4, 12, 8));
    add(ownFirstGuess(numero4));
    add(followed(mayorMenor, 4, 10));
    add(followed(masMenos, 4, 10));
    add(followed(preso, 3, 60, 3));
    const auto pegSets = [](const Puzzle& p, std::vector<PegJump> (*legal)(PegMask)) {
        return std::pair{pegPositions(p, legal, 3, 12, 3, false),
                         pegPositions(p, legal, 3, 12, 3, true)};
    };
    static const auto solitoPositions = pegSets(solito, solitoJumps);
    static const auto unoSoloPositions = pegSets(unoSolo, unoSoloJumps);
    add(followed(solito, 1, 62, 4));
    add(followed(unoSolo, 1, 86, 4));

    for (std::size_t k = 0; k < hinted.size(); ++k) {
        const Position& p = hinted[k];
        const std::string label = p.puzzle->scene + "/hint/" + std::to_string(k) + "_" + p.label;
        benchmark::RegisterBenchmark(label.c_str(), hint, p)->Unit(benchmark::kMillisecond);
    }
    const auto searches = [](const std::string& name, const auto& sets,
                             PegPlan (*solve)(PegMask, PegBudget), PegBudget budget) {
        for (const auto& [group, set] :
             {std::pair{"early", &sets.first}, {"later", &sets.second}}) {
            for (const Position& p : *set) {
                benchmark::RegisterBenchmark((name + "/search_" + group + "/" + p.label).c_str(),
                                             search, p, solve, budget)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    };
    searches("Solito", solitoPositions, solveSolito, solitoBudget);
    searches("UnoSolo", unoSoloPositions, solveUnoSolo, unoSoloBudget);
    benchmark::Initialize(&argc, argv);
    PositionSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}
