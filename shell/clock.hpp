#pragma once

#include <cstdint>
#include <limits>
#include <vector>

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

// A run of equal readings of a clock: the value, and how many times in a row
// it was read.
struct ClockRun {
    std::int64_t value = 0;
    std::uint32_t count = 1;
    bool operator==(const ClockRun&) const = default;
};
using ClockReads = std::vector<ClockRun>;

// A clock in front of another that writes down every reading, or plays back
// readings written down before, so that code that draws from the clock can be
// run again with the same draws.
class TapedClock : public Clock {
public:
    // A loop that waits for the tick to move (a draw retried until it comes
    // out different) sees it move after this many equal readings in a row, as
    // a slower machine would have seen it: so that no run written down is
    // long, and playing it back is quick. A simulated clock moves sooner.
    static constexpr std::uint32_t spinReads = 4096;
    // No run written down is longer than this.
    static constexpr std::uint32_t maxRun = 65'536;

    explicit TapedClock(Clock& real) : real_(real) {}
    std::int64_t ticks() override { return read(true); }
    std::int64_t peek() override { return read(false); }

    // The readings since the last call, in order, and forgets them.
    ClockReads take();
    // From now on readings come from `reads`, in order, until `stopPlaying`;
    // past their end the clock moves on by itself, so that a loop waiting for
    // it still ends.
    void play(ClockReads reads);
    // Back to the real clock: true when exactly the readings played were read.
    bool stopPlaying();

private:
    std::int64_t read(bool counted);

    Clock& real_;
    ClockReads taken_;
    std::int64_t lastReal_ = 0;
    std::uint32_t same_ = 0;
    std::int64_t moved_ = 0;
    bool playing_ = false;
    ClockReads tape_;
    std::size_t at_ = 0;
    std::uint32_t used_ = 0;
    std::int64_t lastPlayed_ = 0;
    std::uint64_t over_ = 0;
};

} // namespace quince
