// Every committed play-through in tests/scripts/ still plays without an error
// line and prints, byte for byte, what it printed when it was written (the
// .out file beside it): they are the games' end-to-end checks, a contract for
// the tools that read quince-script's output, and the fuzzer's first inputs.

#include "games/registry.hpp"
#include "script/script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
        std::filesystem::path expected = entry.path();
        expected.replace_extension(".out");
        std::ifstream golden(expected, std::ios::binary);
        EXPECT_TRUE(golden) << expected.filename() << " is missing";
        const std::string want((std::istreambuf_iterator<char>(golden)), {});
        EXPECT_EQ(out.str(), want) << entry.path().filename() << " prints something else now";
        // A play-through is named after the scene it ends in (Scene.qs, Scene-what.qs).
        const std::string stem = entry.path().stem().string();
        EXPECT_EQ(host.scene()->name(), stem.substr(0, stem.find('-'))) << entry.path().filename();
        ++played;
    }
    EXPECT_GT(played, 0);
}

} // namespace
} // namespace quince
