// libFuzzer target: any bytes as a quince-script file. Whatever comes in must
// give error lines and a state, never a crash, a hang or undefined behaviour.

#include "games/registry.hpp"
#include "script/script.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quince;
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    std::ostringstream out;
    // A smaller budget than the tool's: instrumented and under the sanitizers a
    // frame costs some 10 µs, and the worst input must stay well inside
    // libFuzzer's timeout. It is also less than a search costs: under the
    // sanitizers one of four in a row's hardest early positions takes longer
    // than the timeout, and the engines have tests of their own.
    static_assert(99'000 < ScriptRunner::searchCost);
    ScriptRunner runner(host, platform, out, 99'000);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(in);
    return 0;
}
