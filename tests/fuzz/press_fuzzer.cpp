// Plays every scene at random, as a player gone wild would: presses of every
// bound operation (hidden buttons too, which the host must refuse), frames,
// clock waits, typed text of every kind, and the buttons that load a scene from
// inside a press. After every step it checks the game's own rules. A failing
// run is shrunk to the shortest sequence that still fails, printed as a
// quince-script file. Each run happens in a child process, so a crash or a
// sanitizer's report is a finding like any other and can be shrunk too.
//
//   press_fuzzer [--scene NAME|all] [--runs R] [--steps N] [--seed S] [--shard K/N]
//                [--scripts DIR]... [--script-runs R] [--every-field-shown]
//
// Besides its runs from a fresh scene, a scene gets --script-runs runs (5 by
// default) from each play-through named after it (NAME.qs in tests/scripts/
// and tests/fuzz/starts/, or in the --scripts folders given): each replays it
// and goes on at random from where it ends, a won or lost game, which random
// play from the start seldom reaches. --shard K/N takes every N-th scene of the
// table from the K-th on (K from 0), so that N processes share the scenes.
// Every scene's report names the public fields of its game that were never
// visible after any step; with --every-field-shown any such field fails the
// run, since what no run shows, no run has checked either.

#include "tests/fuzz/press_fuzzer.hpp"
#include "games/cambio_escena.hpp"
#include "games/registry.hpp"
#include "script/script.hpp"
#include "shell/random.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef QUINCE_SOURCE_DIR
#define QUINCE_SOURCE_DIR "."
#endif

namespace quince {
namespace {

// A run is as long as --steps says: the script tool's work budget, there so
// that a short script cannot run for long, is not the fuzzer's limit.
constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max() / 4;

// One step of a run, written as the quince-script line that does it.
struct Step {
    std::string line;
};

// Text a keyboard, a paste or a broken device could deliver: digits, letters
// with and without accents, any Unicode character, stray bytes, nothing, a lot.
std::string randomText(RandomSource& r) {
    std::string text;
    const int kind = r.randomBetween(0, 6);
    const int length = kind == 5 ? r.randomBetween(50, 300) : r.randomBetween(0, 8);
    for (int i = 0; i < length; ++i) {
        switch (kind == 5 ? r.randomBetween(0, 5) : kind) {
        case 0:
            text += static_cast<char>('0' + r.randomBetween(0, 10));
            break;
        case 1:
            text += "a\xC3\xB1z9\xE2\x82\xAC#"[r.randomBetween(0, 8)];
            break;
        case 2: {
            // Any scalar value, written as well-formed UTF-8.
            std::uint32_t c = static_cast<std::uint32_t>(r.randomBetween(0x20, 0x110000));
            if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD;
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
            break;
        }
        case 3:
            text += static_cast<char>(r.randomBetween(0x80, 0x100));
            break; // invalid UTF-8
        default:
            text += static_cast<char>(r.randomBetween(0x21, 0x7F));
            break;
        }
    }
    // A script line ends at a line break, so a typed text cannot hold one.
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Presses that cut short what is being played: loading a scene (the menu, or
// this one again as "Nueva" does), starting the round over, and the rules
// panel, which hides the board until it is pressed again. Drawn as often as a
// move, they leave no game long enough to fill a column or reach its end.
bool interrupts(std::string_view operation) {
    return CambioEscena::knows(operation) || operation == "start" || operation == "Siguiente" ||
           operation == "Informacion";
}

// The operations bound in a scene, in two kinds, and which of them a visible
// button offers now.
struct Operations {
    std::vector<std::string> moves, interruptions;
    std::vector<std::string> visibleMoves, visibleInterruptions;
};

Operations operationsOf(const Scene& scene) {
    std::set<std::string> all, visible;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (e.kind() != ElementKind::Button)
            return;
        const std::string& op = static_cast<const Button&>(e).operation();
        all.insert(op);
        if (e.visible())
            visible.insert(op);
    });
    all.erase("");
    Operations ops;
    for (const auto& op : all) {
        const bool cut = interrupts(op);
        (cut ? ops.interruptions : ops.moves).push_back(op);
        if (visible.count(op))
            (cut ? ops.visibleInterruptions : ops.visibleMoves).push_back(op);
    }
    return ops;
}

const std::string& anyOf(RandomSource& r, const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(
        r.randomBetween(0, static_cast<std::int32_t>(from.size())))];
}

// Which public fields of a scene's game were ever visible after a step, over
// every run of that scene.
class Sightings {
public:
    void look(const Scene& scene) {
        const auto& fields = scene.fields();
        if (names_.size() < fields.size()) {
            for (std::size_t i = names_.size(); i < fields.size(); ++i)
                names_.push_back(fields[i].name);
            seen_.resize(fields.size(), false);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!seen_[i] && fields[i].element->visible())
                seen_[i] = true;
        }
    }
    std::size_t fields() const { return names_.size(); }
    // As text, one field a line, for a run made in a child process.
    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i < names_.size(); ++i)
            out += (seen_[i] ? "1 " : "0 ") + names_[i] + '\n';
        return out;
    }
    void adopt(std::string_view text) {
        names_.clear();
        seen_.clear();
        while (text.size() > 2) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            seen_.push_back(text[0] == '1');
            names_.emplace_back(text.substr(2, end - 2));
            text.remove_prefix(std::min(end + 1, text.size()));
        }
    }
    std::vector<std::string> neverSeen() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (!seen_[i])
                out.push_back(names_[i]);
        }
        return out;
    }

private:
    std::vector<std::string> names_;
    std::vector<bool> seen_;
};

// Plays `steps` against a fresh host and checks after each one. Gives the
// index of the first step after which something is broken, or -1.
int play(const std::vector<Step>& steps, std::string* why) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream sink;
    ScriptRunner runner(host, platform, sink, unlimited);
    const auto& checks = GameInspector::checks();
    // Nothing runs between two steps, so the state after one is the state
    // before the next: one dump a step, the costliest part of a run.
    std::string before = dumpState(host, platform);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool done = runner.runLine(steps[i].line);
        std::string after = dumpState(host, platform);
        // A line that fails (a hidden button, an operation the scene lacks)
        // must leave everything as it was.
        if (!done && before != after) {
            *why = "a refused line changed the state";
            return static_cast<int>(i);
        }
        const Scene* scene = host.scene();
        if (!scene) {
            *why = "no scene";
            return static_cast<int>(i);
        }
        if (scene->game()) {
            if (const auto check = checks.find(scene->name()); check != checks.end()) {
                if (std::string broken = check->second(*scene); !broken.empty()) {
                    *why = broken;
                    return static_cast<int>(i);
                }
            }
        }
        before = std::move(after);
    }
    return -1;
}

// Runs `body` in a child process, which writes to the descriptor it is given:
// what it wrote, and how it ended. A run that cannot be made ends the fuzzer,
// as it must not count as passed.
struct Ended {
    std::string output;
    int status = 0;
    bool well() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};
Ended inChild(const std::function<int(int fd)>& body) {
    int pipes[2];
    if (pipe(pipes) != 0) {
        std::perror("press_fuzzer: pipe");
        std::exit(2);
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("press_fuzzer: fork");
        std::exit(2);
    }
    if (child == 0) {
        close(pipes[0]);
        _exit(body(pipes[1]));
    }
    close(pipes[1]);
    Ended ended;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipes[0], buffer, sizeof buffer)) > 0)
        ended.output.append(buffer, static_cast<std::size_t>(n));
    close(pipes[0]);
    waitpid(child, &ended.status, 0);
    return ended;
}

// Writes all of `text` to `fd`, or ends the child.
void send(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            _exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// Runs `play` in a child: a crash, an abort or a sanitizer report counts as a
// failure at an unknown step.
bool fails(const std::vector<Step>& steps, std::string* why) {
    const Ended ended = inChild([&](int fd) {
        std::string reason;
        const int at = play(steps, &reason);
        if (at >= 0)
            send(fd, "step " + std::to_string(at + 1) + ": " + reason);
        return at >= 0 ? 1 : 0;
    });
    if (ended.well())
        return false;
    if (why) {
        if (WIFSIGNALED(ended.status))
            *why = std::string("crashed: ") + strsignal(WTERMSIG(ended.status));
        else if (!ended.output.empty())
            *why = ended.output;
        else
            *why = "exited with status " + std::to_string(WEXITSTATUS(ended.status));
    }
    return true;
}

// What the screen shows, folded into a number, to notice when play has
// stopped changing anything: a finished round ignores every move until it is
// started again, and a run spent pressing it would check nothing new.
std::uint64_t screenPrint(const Scene& scene) {
    std::uint64_t h = 14695981039346656037u;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211u; };
    mix(scene.serial());
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        mix(e.shown());
        if (e.kind() == ElementKind::Text)
            mix(static_cast<const TextLabel&>(e).revision());
        else if (e.kind() == ElementKind::Input)
            mix(static_cast<const InputField&>(e).revision());
        else if (e.kind() == ElementKind::Image) {
            const Colour c = static_cast<const ImageElement&>(e).colour();
            for (const float part : {c.r, c.g, c.b, c.a})
                mix(std::bit_cast<std::uint32_t>(part));
        }
    });
    return h;
}

// Of a thousand presses, how many are interruptions and how many any move,
// hidden ones too; the rest are moves on screen. Interruptions are that rare so
// that a game lasts long enough to fill a board or be won; a finished round,
// which ignores every move, still waits no longer than `patience` steps of an
// unchanging screen before one comes.
constexpr int interruptionsPerThousand = 3;
constexpr int anyMovesPerThousand = 150;
constexpr int patience = 100;

// The steps of one run: the lines of `from` (a play-through, or nothing), then
// `count` steps drawn from the seed. The scene is loaded first and again
// whenever a press has led somewhere else (the menu, mostly). Each step is
// played here as well, to see what the next one can press, whether the screen
// still changes and which fields are on it.
std::vector<Step> generate(const std::string& sceneName, const std::vector<std::string>& from,
                           std::uint64_t seed, int count, Sightings& sightings,
                           const std::function<void(const std::string&)>& announce) {
    RandomSource r(seed);
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream sink;
    ScriptRunner runner(host, platform, sink, unlimited);
    std::vector<Step> steps;
    std::uint64_t print = 0;
    int unchanged = 0; // steps since the screen last changed
    const auto add = [&](std::string line) {
        announce(line); // before it is played, in case playing it is the end
        runner.runLine(line);
        steps.push_back({std::move(line)});
        sink.str({});
        const Scene& scene = *host.scene();
        if (scene.name() == sceneName)
            sightings.look(scene);
        const std::uint64_t now = screenPrint(scene);
        unchanged = now == print ? unchanged + 1 : 0;
        print = now;
    };
    add("load " + sceneName);
    for (const auto& line : from)
        add(line);
    const std::size_t end = steps.size() + static_cast<std::size_t>(count);
    while (steps.size() < end) {
        if (host.scene()->name() != sceneName) {
            add("load " + sceneName);
            continue;
        }
        const int pick = r.randomBetween(0, 100);
        if (pick < 60) {
            // When nothing but an interruption is on screen (the rules panel,
            // a won round of the lines games), that is what a player presses.
            const Operations ops = operationsOf(*host.scene());
            const int kind = r.randomBetween(0, 1000);
            if ((kind < interruptionsPerThousand || unchanged >= patience) &&
                !ops.interruptions.empty()) {
                add("press " + anyOf(r, ops.visibleInterruptions.empty()
                                            ? ops.interruptions
                                            : ops.visibleInterruptions));
            } else if (kind < interruptionsPerThousand + anyMovesPerThousand &&
                       !ops.moves.empty()) {
                add("press " + anyOf(r, ops.moves));
            } else if (!ops.visibleMoves.empty()) {
                add("press " + anyOf(r, ops.visibleMoves));
            } else if (!ops.visibleInterruptions.empty()) {
                add("press " + anyOf(r, ops.visibleInterruptions));
            } else {
                add("press NoSuchOperation");
            }
        } else if (pick < 80) {
            add("frame " +
                std::to_string(r.randomBetween(0, 10) == 0 ? 100 : r.randomBetween(1, 4)));
        } else if (pick < 90) {
            add("wait " + std::to_string(r.randomBetween(0, 10) == 0 ? r.randomBetween(0, 100000)
                                                                     : r.randomBetween(0, 50)));
        } else if (host.scene()->inputField()) {
            add("type " + randomText(r));
        } else {
            add("press NoSuchOperation");
        }
    }
    return steps;
}

// generate(), in a child process: a crash while a run is made (a search on
// a position the checks never reach) is then a finding like any other, not
// the fuzzer's end. The child sends each step before it plays it, and at the
// end what it saw; a child that died leaves the steps up to the one that
// killed it, for the checks to play again and shrink.
std::vector<Step> generateApart(const std::string& sceneName, const std::vector<std::string>& from,
                                std::uint64_t seed, int count, Sightings& sightings) {
    const Ended ended = inChild([&](int fd) {
        generate(sceneName, from, seed, count, sightings,
                 [&](const std::string& line) { send(fd, line + '\n'); });
        send(fd, "\n" + sightings.text());
        return 0;
    });
    // Steps up to the blank line; then, from a child that ended well, the sightings.
    const std::string& text = ended.output;
    std::vector<Step> steps;
    std::size_t at = 0;
    while (at < text.size() && text[at] != '\n') {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break; // a line cut off by the crash
        steps.push_back({text.substr(at, end - at)});
        at = end + 1;
    }
    if (ended.well() && at < text.size())
        sightings.adopt(std::string_view(text).substr(at + 1));
    return steps;
}

// The lines of a play-through that do something: no comments, blank lines or
// dumps.
std::optional<std::vector<std::string>> playThrough(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line.compare(first, 4, "dump") == 0)
            continue;
        lines.push_back(line);
    }
    return lines;
}

// The error of the first line of a play-through that is refused, or nothing.
// Such a line leaves its runs short of its end, and they would go on passing
// without reaching what the play-through was kept for.
std::optional<std::string> refusedLine(const std::string& sceneName,
                                       const std::filesystem::path& path) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(sceneName); // as its runs begin
    std::ostringstream out;
    ScriptRunner runner(host, platform, out, unlimited);
    std::ifstream in(path);
    if (runner.run(in) == 0)
        return std::nullopt;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("{\"error\""))
            return line;
    }
    return "a line is refused";
}

// Removes what the failure does not need: chunks first, then single steps.
std::vector<Step> shrink(std::vector<Step> steps) {
    std::string why;
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t at = 1; at + chunk <= steps.size();) {
            std::vector<Step> fewer(steps.begin(), steps.begin() + static_cast<long>(at));
            fewer.insert(fewer.end(), steps.begin() + static_cast<long>(at + chunk), steps.end());
            if (fails(fewer, &why))
                steps = std::move(fewer);
            else
                at += chunk;
        }
    }
    return steps;
}

constexpr std::string_view usage =
    "usage: press_fuzzer [--scene NAME|all] [--runs R] [--steps N] [--seed S] [--shard K/N]\n"
    "                    [--scripts DIR]... [--script-runs R] [--every-field-shown]\n";

struct Options {
    std::string scene = "all";
    int runs = 20;
    int steps = 500;
    std::uint64_t seed = 1;
    int shard = 0;
    int shards = 1;
    // The committed play-throughs, and those kept for the fuzzer alone: ends
    // that the others do not reach, such as green winning a mill game.
    std::vector<std::filesystem::path> scripts{QUINCE_SOURCE_DIR "/tests/scripts",
                                               QUINCE_SOURCE_DIR "/tests/fuzz/starts"};
    bool scriptsGiven = false;
    int scriptRuns = 5;
    bool everyFieldShown = false;
};

// A whole decimal number from `low` to `high`, or nothing.
template <class T> std::optional<T> wholeNumber(std::string_view text, T low, T high) {
    T value{};
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || value < low || value > high)
        return std::nullopt;
    return value;
}

// What the command line asks for; nothing, after saying why, when it asks for
// something that cannot be played: a run that plays nothing would pass.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    const auto refuse = [](const std::string& why) {
        std::cerr << "press_fuzzer: " << why << '\n' << usage;
        return std::nullopt;
    };
    constexpr int most = 1'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--every-field-shown") {
            o.everyFieldShown = true;
            continue;
        }
        if (flag != "--scene" && flag != "--runs" && flag != "--steps" && flag != "--seed" &&
            flag != "--shard" && flag != "--scripts" && flag != "--script-runs")
            return refuse(flag.starts_with("-") ? "unknown option " + flag
                                                : "unexpected argument \"" + flag + "\"");
        if (i + 1 == argc)
            return refuse(flag + " needs a value");
        const std::string value = argv[++i];
        // A count from `low` up; false, after saying why, for anything else.
        const auto count = [&](int low, int& into) {
            const auto n = wholeNumber(value, low, most);
            if (!n)
                refuse(flag + " takes a whole number from " + std::to_string(low) + " to " +
                       std::to_string(most) + ", not \"" + value + "\"");
            into = n.value_or(into);
            return n.has_value();
        };
        if (flag == "--scene") {
            if (value != "all" && !findScene(value))
                return refuse("there is no scene named \"" + value + "\"");
            o.scene = value;
        } else if (flag == "--runs") {
            if (!count(1, o.runs))
                return std::nullopt;
        } else if (flag == "--steps") {
            if (!count(1, o.steps))
                return std::nullopt;
        } else if (flag == "--script-runs") {
            if (!count(0, o.scriptRuns))
                return std::nullopt;
        } else if (flag == "--seed") {
            const auto seed = wholeNumber<std::uint64_t>(value, 0, UINT64_MAX);
            if (!seed)
                return refuse("--seed takes a whole number from 0 to " +
                              std::to_string(UINT64_MAX) + ", not \"" + value + "\"");
            o.seed = *seed;
        } else if (flag == "--shard") {
            const int scenes = static_cast<int>(sceneTable().size());
            const auto slash = value.find('/');
            const auto shards =
                slash == std::string::npos
                    ? std::nullopt
                    : wholeNumber(std::string_view(value).substr(slash + 1), 1, scenes);
            const auto shard =
                shards ? wholeNumber(std::string_view(value).substr(0, slash), 0, *shards - 1)
                       : std::nullopt;
            if (!shard)
                return refuse("--shard takes K/N with 0 <= K < N <= " + std::to_string(scenes) +
                              ", not \"" + value + "\"");
            o.shard = *shard;
            o.shards = *shards;
        } else if (flag == "--scripts") {
            if (!std::filesystem::is_directory(value))
                return refuse("--scripts: there is no folder " + value);
            if (!o.scriptsGiven)
                o.scripts.clear();
            o.scripts.push_back(value);
            o.scriptsGiven = true;
        }
    }
    if (o.scene != "all") {
        const auto scenes = sceneTable();
        for (std::size_t index = 0; index < scenes.size(); ++index) {
            if (scenes[index].name == o.scene && static_cast<int>(index) % o.shards != o.shard)
                return refuse("scene " + o.scene + " is not in shard " + std::to_string(o.shard) +
                              "/" + std::to_string(o.shards) + ": nothing to play");
        }
    }
    return o;
}

// Plays `played` and, when it fails, prints the shortest failing script.
bool reportFinding(const std::string& scene, const std::string& start, std::uint64_t seed,
                   const std::vector<Step>& played) {
    std::string why;
    if (!fails(played, &why))
        return false;
    const auto shortest = shrink(played);
    fails(shortest, &why);
    std::cout << "FINDING in " << scene << " (" << start << "seed " << seed << "): " << why
              << "\n# shortest failing script, " << shortest.size() << " lines:\n";
    for (const auto& step : shortest)
        std::cout << step.line << '\n';
    return true;
}

} // namespace
} // namespace quince

int main(int argc, char** argv) {
    using namespace quince;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::cout << usage;
            return 0;
        }
    }
    const auto options = parse(argc, argv);
    if (!options)
        return 2;
    const Options& o = *options;
    for (const auto& folder : o.scripts) {
        if (!std::filesystem::is_directory(folder))
            std::cerr << "press_fuzzer: there is no folder " << folder.string()
                      << ": no runs from its play-throughs\n";
    }
    int findings = 0, broken = 0;
    std::size_t unseen = 0;
    long long total = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto scenes = sceneTable();
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        const std::string name(scenes[index].name);
        if ((o.scene != "all" && o.scene != name) || static_cast<int>(index) % o.shards != o.shard)
            continue;
        Sightings sightings;
        bool found = false;
        int freshRuns = 0, scriptRuns = 0;
        for (int run = 0; run < o.runs && !found; ++run, ++freshRuns) {
            const std::uint64_t runSeed = o.seed + static_cast<std::uint64_t>(run);
            const auto played = generateApart(name, {}, runSeed, o.steps, sightings);
            total += static_cast<long long>(played.size());
            found = reportFinding(name, "", runSeed, played);
        }
        int playThroughs = 0;
        for (const auto& folder : o.scripts) {
            const auto path = folder / (name + ".qs");
            auto script = o.scriptRuns > 0 ? playThrough(path) : std::nullopt;
            if (script) {
                if (const auto refused = refusedLine(name, path)) {
                    std::cout << "BROKEN play-through " << path.string() << ": " << *refused
                              << std::endl;
                    ++broken;
                    script.reset();
                }
            }
            playThroughs += script.has_value();
            for (int run = 0; script && run < o.scriptRuns && !found; ++run, ++scriptRuns) {
                const std::uint64_t runSeed = o.seed + static_cast<std::uint64_t>(run);
                const auto played = generateApart(name, *script, runSeed, o.steps, sightings);
                total += static_cast<long long>(played.size());
                found =
                    reportFinding(name, "from the end of " + path.string() + ", ", runSeed, played);
            }
        }
        findings += found;
        const auto missing = sightings.neverSeen();
        std::cout << name << ": " << freshRuns << " runs of " << o.steps << " steps";
        if (scriptRuns > 0)
            std::cout << " and " << scriptRuns << " from the end of " << playThroughs
                      << (playThroughs == 1 ? " play-through" : " play-throughs");
        std::cout << ", " << (found ? 1 : 0) << " findings; " << sightings.fields() - missing.size()
                  << " of " << sightings.fields() << " fields shown" << std::endl;
        if (!missing.empty()) {
            unseen += missing.size();
            std::cout << "  never shown:";
            for (const auto& field : missing)
                std::cout << ' ' << field;
            std::cout << std::endl;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << total << " steps in " << seconds << " s ("
              << static_cast<long long>(static_cast<double>(total) / seconds) << " steps/s), "
              << findings << " findings" << std::endl;
    if (o.everyFieldShown && unseen > 0) {
        std::cout << unseen << " fields never shown: no run reached what they show" << std::endl;
        return 1;
    }
    return findings == 0 && broken == 0 ? 0 : 1;
}
