// Plays every scene at random, as a player gone wild would: presses of every
// bound operation (hidden buttons too, which the host must refuse), frames,
// clock waits, typed text of every kind, and the buttons that load a scene from
// inside a press. After every step it checks the game's own rules. A failing
// run is shrunk to the shortest sequence that still fails, printed as a
// quince-script file. Each run happens in a child process, so a crash or a
// sanitizer's report is a finding like any other and can be shrunk too.
//
//   press_fuzzer [--scene NAME|all] [--runs R] [--steps N] [--seed S] [--shard K/N]
//
// --shard K/N takes every N-th scene of the table from the K-th on (K from 0),
// so that N processes share the scenes.

#include "tests/fuzz/press_fuzzer.hpp"
#include "games/registry.hpp"
#include "shell/random.hpp"
#include "tools/script.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace quince {
namespace {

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

std::vector<std::string> operationsOf(const Scene& scene) {
    std::set<std::string> ops;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (e.kind() == ElementKind::Button)
            ops.insert(static_cast<const Button&>(e).operation());
    });
    ops.erase("");
    return {ops.begin(), ops.end()};
}

// Plays `steps` against a fresh host and checks after each one. Gives the
// index of the first step after which something is broken, or -1.
int play(const std::vector<Step>& steps, std::string* why) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream sink;
    ScriptRunner runner(host, platform, sink);
    const auto& checks = GameInspector::checks();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string before = dumpState(host, platform);
        const bool done = runner.runLine(steps[i].line);
        const std::string after = dumpState(host, platform);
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
    }
    return -1;
}

// Runs `play` in a child: a crash, an abort or a sanitizer report counts as a
// failure at an unknown step.
bool fails(const std::vector<Step>& steps, std::string* why) {
    int pipes[2];
    if (pipe(pipes) != 0) {
        std::perror("press_fuzzer: pipe");
        std::exit(2); // a run that cannot be made must not count as passed
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("press_fuzzer: fork");
        std::exit(2);
    }
    if (child == 0) {
        close(pipes[0]);
        std::string reason;
        const int at = play(steps, &reason);
        if (at >= 0) {
            const std::string message = "step " + std::to_string(at + 1) + ": " + reason;
            [[maybe_unused]] auto n = write(pipes[1], message.data(), message.size());
        }
        _exit(at >= 0 ? 1 : 0);
    }
    close(pipes[1]);
    std::string message;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipes[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(n));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return false;
    if (why) {
        if (WIFSIGNALED(status))
            *why = std::string("crashed: ") + strsignal(WTERMSIG(status));
        else if (!message.empty())
            *why = message;
        else
            *why = "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return true;
}

// The steps of one run, drawn from its seed. The scene is loaded first and
// again whenever a press has led somewhere else (the menu, mostly).
std::vector<Step> generate(const std::string& sceneName, std::uint64_t seed, int count) {
    RandomSource r(seed);
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream sink;
    ScriptRunner runner(host, platform, sink);
    std::vector<Step> steps;
    const auto add = [&](std::string line) {
        runner.runLine(line);
        steps.push_back({std::move(line)});
    };
    add("load " + sceneName);
    while (static_cast<int>(steps.size()) < count) {
        if (host.scene()->name() != sceneName) {
            add("load " + sceneName);
            continue;
        }
        const auto ops = operationsOf(*host.scene());
        const int pick = r.randomBetween(0, 100);
        if (pick < 60 && !ops.empty())
            add("press " + ops[static_cast<std::size_t>(
                               r.randomBetween(0, static_cast<std::int32_t>(ops.size())))]);
        else if (pick < 80)
            add("frame " +
                std::to_string(r.randomBetween(0, 10) == 0 ? 100 : r.randomBetween(1, 4)));
        else if (pick < 90)
            add("wait " + std::to_string(r.randomBetween(0, 10) == 0 ? r.randomBetween(0, 100000)
                                                                     : r.randomBetween(0, 50)));
        else if (host.scene()->inputField())
            add("type " + randomText(r));
        else
            add("press " + std::string(r.randomBetween(0, 2) ? "Intro" : "NoSuchOperation"));
    }
    return steps;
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

} // namespace
} // namespace quince

int main(int argc, char** argv) {
    using namespace quince;
    std::string only = "all";
    int runs = 20, steps = 500;
    std::uint64_t seed = 1;
    int shard = 0, shards = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--scene")
            only = argv[i + 1];
        else if (flag == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (flag == "--steps")
            steps = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (flag == "--shard" && std::sscanf(argv[i + 1], "%d/%d", &shard, &shards) != 2)
            shards = 0;
    }
    if (shards < 1 || shard < 0 || shard >= shards) {
        std::cerr << "press_fuzzer: --shard takes K/N with 0 <= K < N\n";
        return 2;
    }
    int findings = 0;
    long long total = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto scenes = sceneTable();
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        const std::string name(scenes[index].name);
        if ((only != "all" && only != name) || static_cast<int>(index % shards) != shard)
            continue;
        int sceneFindings = 0, playedRuns = 0;
        for (int run = 0; run < runs; ++run, ++playedRuns) {
            const std::uint64_t runSeed = seed + static_cast<std::uint64_t>(run);
            const auto played = generate(name, runSeed, steps);
            std::string why;
            if (!fails(played, &why))
                continue;
            ++sceneFindings;
            const auto shortest = shrink(played);
            fails(shortest, &why);
            std::cout << "FINDING in " << name << " (seed " << runSeed << "): " << why
                      << "\n# shortest failing script, " << shortest.size() << " lines:\n";
            for (const auto& step : shortest)
                std::cout << step.line << '\n';
            ++playedRuns;
            break; // one finding per scene is enough to go on
        }
        total += static_cast<long long>(playedRuns) * steps;
        findings += sceneFindings;
        std::cout << name << ": " << playedRuns << " runs of " << steps << " steps, "
                  << sceneFindings << " findings" << std::endl;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << total << " steps in " << seconds << " s ("
              << static_cast<long long>(static_cast<double>(total) / seconds) << " steps/s), "
              << findings << " findings" << std::endl;
    return findings == 0 ? 0 : 1;
}
