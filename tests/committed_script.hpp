#pragma once

// Plays one of the scripts under tests/scripts/ on a test's own host, so that
// a test can check where the script leaves the game.

#include "script/script.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace quince::testing {

inline void playCommittedScript(Host& host, SimulatedPlatform& platform, std::string_view name) {
    const std::string path = std::string(QUINCE_SOURCE_DIR "/tests/scripts/") + std::string(name);
    std::ifstream script(path);
    ASSERT_TRUE(script) << "cannot read " << path;
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
}

} // namespace quince::testing
