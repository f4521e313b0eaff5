#pragma once

#include "shell/clock.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace quince {

// Everything the host needs from the machine it runs on.
class Platform : public Clock {
public:
    virtual void openUrl(std::string_view address) = 0;
};

// The platform of tests and of the script tool: a simulated clock and a browser
// that only writes down what it was asked to open.
class SimulatedPlatform : public Platform {
public:
    std::int64_t ticks() override { return clock.ticks(); }
    std::int64_t peek() override { return clock.peek(); }
    void openUrl(std::string_view address) override { opened.emplace_back(address); }

    SimulatedClock clock;
    std::vector<std::string> opened;
};

} // namespace quince
