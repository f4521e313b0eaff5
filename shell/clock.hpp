#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quince {

// Millisecond tick count. Games get one when their scene is made.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t ticks() = 0;
};

// Everything the host needs from the machine it runs on.
class Platform : public Clock {
public:
    virtual void openUrl(std::string_view address) = 0;
};

// A clock that moves only when told to, and by 1 ms after every 1,000 reads, as a
// real clock moves while code runs: draws within one operation share a tick, a
// loop that waits for the tick to move still ends, and a script always draws the
// same numbers. The count stops at either end of its range rather than
// wrapping round to the other.
class SimulatedClock : public Clock {
public:
    static constexpr int readsPerTick = 1000;
    static constexpr std::int64_t maxTicks = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t minTicks = std::numeric_limits<std::int64_t>::min();

    std::int64_t ticks() override;
    void wait(std::int64_t ms);
    // The tick count, without counting as a read: looking must not move the
    // clock, or the random numbers of everything after would change.
    std::int64_t current() const { return ticks_; }

private:
    std::int64_t ticks_ = 0;
    int reads_ = 0;
};

// The platform of tests and of the script tool: a simulated clock and a browser
// that only writes down what it was asked to open.
class SimulatedPlatform : public Platform {
public:
    std::int64_t ticks() override { return clock.ticks(); }
    void openUrl(std::string_view address) override { opened.emplace_back(address); }

    SimulatedClock clock;
    std::vector<std::string> opened;
};

} // namespace quince
