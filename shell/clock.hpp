#pragma once

#include <cstdint>
#include <limits>

namespace quince {

// Millisecond tick count. Games get one when their scene is made.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t ticks() = 0;
    // The tick count for timing that is not the games' (when the computer
    // presses, how long a mark stays): a simulated clock gives it without
    // counting a read, so that watching the time never changes a draw.
    virtual std::int64_t peek() { return ticks(); }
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
    std::int64_t peek() override { return ticks_; }

private:
    std::int64_t ticks_ = 0;
    int reads_ = 0;
};

} // namespace quince
