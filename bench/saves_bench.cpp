// What keeping a game costs, per game of the table, after random play of
// --steps inputs (presses of the game's own visible buttons, four digits typed
// first where the game takes text, each input followed by frames until the
// game settles, as in the app):
//   - a frame in which nothing changes (what the save's record adds to every
//     frame of the app): median and worst over a thousand frames;
//   - the save's text at the end: its size, and the median time to make it;
//   - resuming it (reading it and playing it again through the real scene,
//     undo history and all): median and worst of --runs resumes;
//   - then, with every game's save in a folder, the menu made anew (each card
//     told whether its game has a save, the last one played at the top):
//     median and worst of 20 times --runs.
//   build-test/bench/quince_saves_bench [--steps N] [--runs R] [--game SCENE]...
// Wall-clock times on a machine that runs other things meanwhile.

#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/storage.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quince;
using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A button of the game's own that does not leave for another scene.
bool playable(const DisplayObject& e) {
    if (e.kind() != ElementKind::Button || !e.visible())
        return false;
    const std::string& op = static_cast<const Button&>(e).operation();
    if (op.empty())
        return false;
    return std::none_of(gameTable().begin(), gameTable().end(),
                        [&](const GameEntry& row) { return row.operation == op; });
}

void settle(play::Session& session, SimulatedPlatform& platform) {
    for (int i = 0; i < 3; ++i) {
        platform.clock.wait(16);
        session.frame();
    }
}

// The save the game's random play left, or none.
std::string run(const GameEntry& game, int steps, int runs) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(menuScene);
    play::Session session(host, platform);
    session.press(game.operation);
    settle(session, platform);
    RandomSource random(20261226);
    for (int i = 0; i < steps && host.scene() && host.scene()->name() == game.scene; ++i) {
        if (session.wantsText() && random.randomBetween(0, 2) == 0) {
            std::string digits;
            for (int d = 0; d < 4; ++d)
                digits += static_cast<char>('0' + random.randomBetween(0, 10));
            session.setFieldText(digits);
        }
        std::vector<std::string> ops;
        for (const DisplayObject* e : host.scene()->gameElements()) {
            if (playable(*e))
                ops.push_back(static_cast<const Button*>(e)->operation());
        }
        if (ops.empty())
            break;
        session.press(ops[static_cast<std::size_t>(
            random.randomBetween(0, static_cast<std::int32_t>(ops.size())))]);
        settle(session, platform);
    }
    std::vector<double> frames;
    for (int i = 0; i < 1000; ++i) {
        platform.clock.wait(16);
        const auto start = Clock::now();
        session.frame();
        frames.push_back(microsecondsSince(start));
    }
    std::vector<double> makes;
    std::string text;
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        text = session.saveText().value_or("");
        makes.push_back(microsecondsSince(start));
    }
    std::vector<double> resumes;
    for (int i = 0; i < runs; ++i) {
        SimulatedPlatform p;
        Host h(p, sceneTable());
        h.load(menuScene);
        play::Session again(h, p);
        std::string why;
        const auto start = Clock::now();
        const bool ok = again.resumeFrom(text, &why);
        resumes.push_back(microsecondsSince(start));
        if (!ok) {
            std::printf("%-11s could not resume its own save: %s\n",
                        std::string(game.scene).c_str(), why.c_str());
            return "";
        }
    }
    std::printf("%-11s %9.1f %9.1f %9zu %9.1f %10.1f %10.1f\n", std::string(game.scene).c_str(),
                median(frames), worst(frames), text.size(), median(makes), median(resumes) / 1000,
                worst(resumes) / 1000);
    return text;
}

void menuWithSaves(const std::vector<std::pair<std::string, std::string>>& saves, int runs) {
    const auto folder = std::filesystem::temp_directory_path() / "quince-saves-bench";
    std::filesystem::remove_all(folder);
    play::FolderStorage storage(folder);
    std::size_t bytes = 0;
    for (const auto& [scene, text] : saves) {
        storage.write(play::Keeper::saveName(scene), text);
        storage.write(play::Keeper::lastPlayedName, scene + "\n");
        bytes += text.size();
    }
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(menuScene);
    play::Session session(host, platform, &storage);
    std::vector<double> menus;
    for (int i = 0; i < 20 * runs; ++i) {
        const auto start = Clock::now();
        host.load(menuScene);
        session.frame();
        menus.push_back(microsecondsSince(start));
    }
    std::printf("the menu with %zu saves (%zu bytes) in a folder: %.2f ms median, %.2f ms worst\n",
                saves.size(), bytes, median(menus) / 1000, worst(menus) / 1000);
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    int steps = 1000, runs = 5;
    std::vector<std::string_view> only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--steps"))
            steps = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--game"))
            only.push_back(argv[i + 1]);
    }
    std::printf("%d inputs of random play, then (frame times in us, resumes in ms):\n", steps);
    std::printf("%-11s %9s %9s %9s %9s %10s %10s\n", "game", "frame med", "frame max", "bytes",
                "text us", "resume med", "resume max");
    std::vector<std::pair<std::string, std::string>> saves;
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None ||
            (!only.empty() && std::find(only.begin(), only.end(), game.scene) == only.end()))
            continue;
        if (std::string text = run(game, steps, runs); !text.empty())
            saves.emplace_back(game.scene, std::move(text));
    }
    menuWithSaves(saves, runs);
}
