#pragma once

// Plays one of the scripts under tests/scripts/ on a test's own host, so that
// a test can check where the script leaves the game.

#include "script/script.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quince::testing {

// The names of all of them, by the scene each plays ("CuLinea"), in order.
inline std::vector<std::string> committedScriptNames() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(QUINCE_SOURCE_DIR "/tests/scripts"))
        if (entry.path().extension() == ".qs")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The lines of one of those scripts ("Tateti"), for a test that plays part
// of one; none when it cannot be read.
inline std::vector<std::string> committedScriptLines(std::string_view scene) {
    std::ifstream file(std::string(QUINCE_SOURCE_DIR "/tests/scripts/") + std::string(scene) +
                       ".qs");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Plays the script line by line on `runner`, a frame after each line, and
// hands each step to `step(number, line)`.
template <class Step>
void forEachStepOf(std::string_view scene, ScriptRunner& runner, Step&& step) {
    int number = 0;
    for (const std::string& line : committedScriptLines(scene)) {
        ++number;
        runner.runLine(line);
        runner.runLine("frame");
        step(number, line);
    }
}

inline void playCommittedScript(Host& host, SimulatedPlatform& platform, std::string_view name) {
    const std::string path = std::string(QUINCE_SOURCE_DIR "/tests/scripts/") + std::string(name);
    std::ifstream script(path);
    ASSERT_TRUE(script) << "cannot read " << path;
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
}

} // namespace quince::testing
