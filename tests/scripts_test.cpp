// Every committed play-through in tests/scripts/ still plays without an error
// line: they are the games' end-to-end checks and the fuzzer's first inputs.

#include "games/registry.hpp"
#include "tools/script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quince {
namespace {

TEST(CommittedScripts, EveryOnePlaysWithoutAnError) {
    const std::filesystem::path folder = std::filesystem::path(QUINCE_SOURCE_DIR) / "tests/scripts";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".qs")
            continue;
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load("Intro");
        std::ostringstream out;
        ScriptRunner runner(host, platform, out);
        std::ifstream file(entry.path());
        EXPECT_EQ(runner.run(file), 0) << entry.path().filename() << ":\n" << out.str();
        // A play-through is named after the scene it ends in (Scene.qs, Scene-what.qs).
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(host.scene()->name(), stem.substr(0, stem.find('-'))) << entry.path().filename();
        ++played;
    }
    EXPECT_GT(played, 0);
}

} // namespace
} // namespace quince
