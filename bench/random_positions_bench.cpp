// How long every engine of the game table takes over many positions of random
// play, where no test match goes: for each game, at least --positions
// positions (10,000 by default) reached by random presses of both sides, plus
// the positions of a few rounds the computer plays against itself (a puzzle:
// games that follow the hint). At each, the computer's press at every level
// the engine has, for the side to move, and the hint where the table offers
// one, each search timed once around its call. Per game and per level, the
// median, the 99th centile and the worst; then, for each worst, the presses
// that reach its position, as quince-script lines, and the seed it was asked
// with, so that it can be looked at again.
//   build-test/bench/quince_random_positions_bench [--game SCENE]... [--positions N]
//                                                  [--threads T] [--seed S]
//
// A random press is one of the scene's visible buttons whose operation the
// engine calls a move, with four random digits typed first where the scene
// takes text (in a puzzle, every other press is one that changes the most of
// the game's fields, or a peg board would stay at its start); a round that
// ends goes on with its next-round button, or a new scene. The computer's
// rounds pit its strongest level against each of its levels, both ways
// round. The same seed walks the same positions, whatever the number of
// threads: each walk has a seed of its own, and a walk is one thread's from
// its first press to its last. Positions met twice in one walk are timed once.
// The one-player games' computer never takes a turn, and its press at any
// level is the hint's, so there only the hint is timed.
//
// Walks run side by side, one search per thread at a time; the times are wall
// clock and share the machine with whatever else runs on it.

#include "games/engine.hpp"
#include "games/registry.hpp"
#include "play/snapshot.hpp"
#include "shell/host.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace quince;

// What is timed at a position: the computer's press at a level, or the hint.
enum Column : std::size_t { Facil, Normal, Dificil, Hint, columns };
constexpr std::array<const char*, columns> columnNames{"facil", "normal", "dificil", "hint"};
constexpr std::array<Level, 3> levels{Level::Facil, Level::Normal, Level::Dificil};

// Each walk makes this many positions before the next walk starts afresh, so
// that a game's positions come from a hundred starts and more, not from one.
constexpr std::size_t positionsPerWalk = 100;
// A walk that finds no new position in this many presses (a puzzle pressed
// back and forth) starts afresh; and one that still finds too few gives up.
constexpr std::size_t stalePresses = 3000;
constexpr std::size_t maxPressesPerPosition = 1000;
// Rounds on one host before a new scene: later rounds keep the score.
constexpr int roundsPerHost = 3;

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t hashOf(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// A scene on a host of its own, and the quince-script lines that bring a
// fresh one to where it is now.
class Table {
public:
    Table(std::string_view scene, std::int64_t wait) {
        platform_.clock.wait(wait);
        host_.load(scene);
        host_.frame();
        script_ = "wait " + std::to_string(wait) + " | load " + std::string(scene) + " | frame";
    }
    const Game& game() const { return *host_.scene()->game(); }
    const Scene& scene() const { return *host_.scene(); }
    std::vector<std::int32_t> row() const { return host_.scene()->gameState(); }
    const std::string& script() const { return script_; }

    // Two frames after a press: a win shows one frame after its press and
    // its score one frame later.
    bool press(const std::string& operation) {
        if (host_.press(operation) != Host::Press::Done)
            return false;
        host_.frame();
        host_.frame();
        script_ += " | press " + operation + " | frame 2";
        return true;
    }
    // The game's fields after a press, which is then taken back exactly,
    // clock included, so that the script still reaches where the table is.
    std::vector<std::int32_t> after(const std::string& operation) {
        const play::Snapshot before = play::capture(*host_.scene());
        const SimulatedClock clock = platform_.clock;
        host_.press(operation);
        host_.frame();
        host_.frame();
        std::vector<std::int32_t> row = this->row();
        play::restore(*host_.scene(), before);
        platform_.clock = clock;
        return row;
    }
    bool type(const std::string& text) {
        if (!host_.setFieldText(text))
            return false;
        script_ += " | type " + text;
        return true;
    }
    void wait(std::int64_t ms) {
        platform_.clock.wait(ms);
        host_.frame();
        script_ += " | wait " + std::to_string(ms) + " | frame";
    }
    bool typing() const {
        const InputField* field = host_.scene()->inputField();
        return field && field->visible();
    }

    // The distinct operations of the visible buttons that `keep` accepts.
    template <class Keep> std::vector<std::string> visible(Keep keep) const {
        std::set<std::string> ops;
        forEachElement(host_.scene()->root(), [&](const DisplayObject& e) {
            if (e.kind() != ElementKind::Button || !e.visible())
                return;
            const std::string& op = static_cast<const Button&>(e).operation();
            if (!op.empty() && keep(op))
                ops.insert(op);
        });
        return {ops.begin(), ops.end()};
    }

private:
    SimulatedPlatform platform_;
    Host host_{platform_, sceneTable()};
    std::string script_;
};

struct Worst {
    double ms = -1;
    std::string where;
};

// One thread's times, merged when every walk is done.
struct Tally {
    std::vector<std::array<std::vector<double>, columns>> times;
    std::vector<std::array<Worst, columns>> worst;
    std::vector<std::array<std::size_t, columns>> unanswered;
    std::vector<std::size_t> presses;
    explicit Tally(std::size_t games)
        : times(games), worst(games), unanswered(games), presses(games) {}
};

struct Job {
    std::size_t game;   // index into the games chosen
    std::size_t walk;   // its number among the game's jobs, for its seed
    int computer = -1;  // -1: random presses; else the round's pairing
    std::size_t target; // positions to make
};

class Bench {
public:
    Bench(std::vector<const GameEntry*> games, std::uint64_t seed)
        : games_(std::move(games)), seed_(seed) {}

    void run(const std::vector<Job>& jobs, unsigned threads) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        std::mutex merging;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                Tally tally(games_.size());
                for (std::size_t j = next++; j < jobs.size(); j = next++)
                    walk(jobs[j], tally);
                const std::lock_guard lock(merging);
                merge(tally);
            });
        }
        for (auto& t : pool)
            t.join();
    }

    void print() const {
        std::printf("%-11s %-8s %10s %10s %10s %9s\n", "game", "search", "median ms", "p99 ms",
                    "worst ms", "positions");
        for (std::size_t g = 0; g < games_.size(); ++g) {
            for (std::size_t c = 0; c < columns; ++c) {
                std::vector<double> t = all_.times[g][c];
                if (t.empty())
                    continue;
                std::sort(t.begin(), t.end());
                const auto at = [&](double q) {
                    return t[std::min(t.size() - 1, static_cast<std::size_t>(q * t.size()))];
                };
                std::printf("%-11s %-8s %10.3f %10.3f %10.3f %9zu",
                            std::string(games_[g]->scene).c_str(), columnNames[c], at(0.5),
                            at(0.99), t.back(), t.size());
                if (all_.unanswered[g][c] > 0)
                    std::printf("  (no press at %zu)", all_.unanswered[g][c]);
                std::printf("\n");
            }
        }
        std::printf("\nThe slowest position of each, as quince-script lines separated by ' | ':\n");
        for (std::size_t g = 0; g < games_.size(); ++g) {
            for (std::size_t c = 0; c < columns; ++c) {
                const Worst& w = all_.worst[g][c];
                if (w.ms >= 0)
                    std::printf("%s %s %.3f ms: %s\n", std::string(games_[g]->scene).c_str(),
                                columnNames[c], w.ms, w.where.c_str());
            }
        }
    }

    std::size_t positions(std::size_t g) const {
        std::size_t most = 0;
        for (const auto& t : all_.times[g])
            most = std::max(most, t.size());
        return most;
    }

private:
    bool twoPlayers(std::size_t g) const { return games_[g]->column == MenuColumn::TwoPlayers; }

    // Times every search due at the position on `table`.
    void timeAt(std::size_t g, const Engine& engine, const Table& table, std::uint64_t seed,
                Tally& tally) const {
        const Game& game = table.game();
        const auto clock = [] { return std::chrono::steady_clock::now(); };
        const auto note = [&](Column c, double ms, bool answered) {
            tally.times[g][c].push_back(ms);
            if (!answered)
                ++tally.unanswered[g][c];
            if (ms > tally.worst[g][c].ms)
                tally.worst[g][c] = {ms, "seed " + std::to_string(seed) + ": " + table.script()};
        };
        if (twoPlayers(g)) {
            for (std::size_t c = 0; c < levels.size(); ++c) {
                if (!engine.hasLevel(levels[c]))
                    continue;
                const auto from = clock();
                const std::optional<std::string> press = engine.plan(game, levels[c], seed)();
                const std::chrono::duration<double, std::milli> took = clock() - from;
                note(static_cast<Column>(c), took.count(), press.has_value());
            }
        }
        if (games_[g]->hint) {
            const auto from = clock();
            const Advice advice = engine.consult(game, seed)();
            const std::chrono::duration<double, std::milli> took = clock() - from;
            // A puzzle past saving rightly has no press to advise.
            note(Hint, took.count(), advice.press.has_value() || !advice.solvable);
        }
    }

    // The round's pairing for a job of the computer's: both sides' levels.
    std::array<Level, 3> pairing(const Engine& engine, int computer) const {
        std::vector<Level> have;
        for (const Level l : levels) {
            if (engine.hasLevel(l))
                have.push_back(l);
        }
        const Level strongest = have.back();
        const Level other = have[static_cast<std::size_t>(computer / 2) % have.size()];
        return computer % 2 == 0 ? std::array{Level::Person, other, strongest}
                                 : std::array{Level::Person, strongest, other};
    }

    void walk(const Job& job, Tally& tally) const {
        const std::size_t g = job.game;
        const std::string_view scene = games_[g]->scene;
        RandomSource random(mix(seed_ ^ hashOf(scene) ^ mix(job.walk)));
        const auto draw = [&](std::size_t n) {
            return static_cast<std::size_t>(random.randomBetween(0, static_cast<std::int32_t>(n)));
        };
        // A new scene gets a new engine, as it does in the app: some engines
        // remember what they saw of their game (where the bombs went off).
        std::unique_ptr<Table> table;
        std::unique_ptr<Engine> engine;
        int rounds = 0;
        const auto restart = [&] {
            table = std::make_unique<Table>(scene, static_cast<std::int64_t>(draw(1'000'000)));
            engine = games_[g]->engine();
            rounds = 1;
        };
        restart();
        std::set<std::vector<std::int32_t>> seen;
        std::size_t made = 0, stale = 0;
        for (std::size_t step = 0; made < job.target && step < job.target * maxPressesPerPosition;
             ++step) {
            const Game& game = table->game();
            const int side = engine->toMove(game);
            if (side == 0 || engine->outcome(game).over) {
                const auto again = table->visible(
                    [](const std::string& op) { return op == "Siguiente" || op == "start"; });
                if (rounds < roundsPerHost && !again.empty() && twoPlayers(g)) {
                    ++rounds;
                    table->press(again.front());
                } else if (job.computer >= 0) {
                    break; // its rounds are played
                } else {
                    restart();
                }
                continue;
            }
            const std::uint64_t seed = mix(seed_ + 1000003 * job.walk + step) % 1'000'000'007;
            if (seen.insert(table->row()).second) {
                timeAt(g, *engine, *table, seed, tally);
                ++made;
                stale = 0;
            } else if (++stale > stalePresses) {
                // Pressed back and forth where it has been: start afresh.
                restart();
                stale = 0;
                continue;
            }
            ++tally.presses[g];
            if (job.computer >= 0) {
                std::optional<std::string> press;
                std::string text;
                if (twoPlayers(g)) {
                    const Level level =
                        pairing(*engine, job.computer)[static_cast<std::size_t>(side)];
                    press = engine->plan(game, level, seed)();
                } else {
                    const Advice advice = engine->consult(game, seed)();
                    // Past saving, the hint asks for a new game: this one is over.
                    if (!advice.solvable || (advice.press && !engine->isMove(*advice.press)))
                        break;
                    press = advice.press;
                    text = advice.text;
                }
                if (!press || (!text.empty() && !table->type(text)) || !table->press(*press))
                    break;
                continue;
            }
            const auto moves =
                table->visible([&](const std::string& op) { return engine->isMove(op); });
            if (moves.empty()) {
                // Nothing to press yet (a panel that closes in time): let time pass.
                table->wait(1000);
                continue;
            }
            if (table->typing()) {
                std::string digits;
                for (int i = 0; i < 4; ++i)
                    digits += static_cast<char>('0' + draw(10));
                table->type(digits);
                table->press(moves[draw(moves.size())]);
                continue;
            }
            // In a puzzle, every other press is one of those that change the
            // most of the game's fields: a peg board marks whatever hole is
            // pressed, and most pairs of presses only mark two holes, so that
            // presses at random would walk it at its start, never a few jumps
            // in. The second press of a pair that jumps changes the most.
            std::vector<std::string> most;
            if (!twoPlayers(g) && draw(2) == 0) {
                const std::vector<std::int32_t> now = table->row();
                std::size_t best = 0;
                for (const std::string& op : moves) {
                    const std::vector<std::int32_t> then = table->after(op);
                    std::size_t changed = 0;
                    for (std::size_t i = 0; i < now.size() && i < then.size(); ++i)
                        changed += now[i] != then[i] ? 1 : 0;
                    if (changed > best)
                        most.clear(), best = changed;
                    if (changed == best)
                        most.push_back(op);
                }
            }
            const auto& from = most.empty() ? moves : most;
            table->press(from[draw(from.size())]);
        }
    }

    void merge(const Tally& t) {
        if (all_.times.empty())
            all_ = Tally(games_.size());
        for (std::size_t g = 0; g < games_.size(); ++g) {
            all_.presses[g] += t.presses[g];
            for (std::size_t c = 0; c < columns; ++c) {
                auto& to = all_.times[g][c];
                to.insert(to.end(), t.times[g][c].begin(), t.times[g][c].end());
                all_.unanswered[g][c] += t.unanswered[g][c];
                if (t.worst[g][c].ms > all_.worst[g][c].ms)
                    all_.worst[g][c] = t.worst[g][c];
            }
        }
    }

    std::vector<const GameEntry*> games_;
    std::uint64_t seed_;
    Tally all_{0};
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "random_positions_bench: %s\n"
                 "usage: random_positions_bench [--game SCENE]... [--positions N] "
                 "[--threads T] [--seed S]\n",
                 why);
    std::exit(2);
}

std::uint64_t number(const char* option, const char* text, std::uint64_t least) {
    std::uint64_t n = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, n);
    if (error != std::errc{} || at != end || n < least)
        usage((std::string(option) + " takes a whole number from " + std::to_string(least) +
               ", not \"" + text + "\"")
                  .c_str());
    return n;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<const GameEntry*> games;
    std::size_t positions = 10'000;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::uint64_t seed = 2024;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help")
            usage("times every engine over positions of random play");
        if (i + 1 >= argc)
            usage((std::string(arg) + " needs a value").c_str());
        const char* value = argv[++i];
        if (arg == "--game") {
            const GameEntry* row = findScene(value);
            if (!row || !row->engine)
                usage((std::string("no game with an engine is called \"") + value + "\"").c_str());
            games.push_back(row);
        } else if (arg == "--positions") {
            positions = number("--positions", value, 1);
        } else if (arg == "--threads") {
            threads = static_cast<unsigned>(number("--threads", value, 1));
        } else if (arg == "--seed") {
            seed = number("--seed", value, 0);
        } else {
            usage(("unknown option " + std::string(arg)).c_str());
        }
    }
    if (games.empty()) {
        for (const GameEntry& row : gameTable()) {
            if (row.engine)
                games.push_back(&row);
        }
    }

    // The computer's rounds first, so that the long random walks fill in
    // behind them; random walks of each game interleaved with the others'.
    std::vector<Job> jobs;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const int rounds = games[g]->column == MenuColumn::TwoPlayers ? 6 : 3;
        for (int r = 0; r < rounds; ++r)
            jobs.push_back({g, static_cast<std::size_t>(1'000'000 + r), r, 300});
    }
    const std::size_t walks = (positions + positionsPerWalk - 1) / positionsPerWalk;
    for (std::size_t w = 0; w < walks; ++w) {
        for (std::size_t g = 0; g < games.size(); ++g)
            jobs.push_back(
                {g, w, -1, std::min(positionsPerWalk, positions - w * positionsPerWalk)});
    }

    std::printf("%zu games, %zu positions of random play each and the positions of a few "
                "rounds played by the computer (puzzles: by the hint); seed %llu.\n"
                "Wall-clock times of one search each, %u threads side by side, one search per "
                "thread at a time.\n\n",
                games.size(), positions, static_cast<unsigned long long>(seed), threads);
    std::fflush(stdout);
    const auto from = std::chrono::steady_clock::now();
    Bench bench(games, seed);
    bench.run(jobs, threads);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
    bench.print();
    std::printf("\n%.1f s in all\n", took.count());
    for (std::size_t g = 0; g < games.size(); ++g) {
        if (bench.positions(g) < positions)
            std::printf("%s: only %zu distinct positions\n", std::string(games[g]->scene).c_str(),
                        bench.positions(g));
    }
    return 0;
}
