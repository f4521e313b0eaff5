#pragma once

// Makes the games' draws known in advance: the simulated clock is moved to a tick
// whose freshly seeded source draws what the test asks for.

#include "shell/clock.hpp"
#include "shell/random.hpp"

#include <array>
#include <cstdint>

namespace quince::testing {

inline RandomSource sourceAt(std::int64_t tick) {
    return RandomSource(static_cast<std::uint64_t>(tick));
}

// Moves the clock on to the first tick for which `draws(source)` holds, and gives
// it. The clock is first read until its tick moves, so that it has just begun a
// tick: the next 999 reads, the game's, then all give the chosen one.
template <class Pred> std::int64_t moveClockToDraw(SimulatedClock& clock, Pred draws) {
    const std::int64_t before = clock.ticks();
    std::int64_t now = before;
    while (now == before)
        now = clock.ticks();
    std::int64_t tick = now;
    while (!draws(sourceAt(tick)))
        ++tick;
    clock.wait(tick - now);
    return tick;
}

// The next draw of `randomBetween(0, 10)` gives `digit`.
inline std::int64_t moveClockToDigit(SimulatedClock& clock, std::int32_t digit) {
    return moveClockToDraw(
        clock, [digit](RandomSource source) { return source.randomBetween(0, 10) == digit; });
}

// The next draws of `randomBetween(0, 10)` give these digits, in order.
template <std::size_t N>
std::int64_t moveClockToDigits(SimulatedClock& clock, const std::array<std::int32_t, N>& digits) {
    return moveClockToDraw(clock, [&digits](RandomSource source) {
        for (const std::int32_t d : digits) {
            if (source.randomBetween(0, 10) != d)
                return false;
        }
        return true;
    });
}

// The first digit drawn at a tick after `tick` that is not `digit`: what a retry
// loop that refuses `digit` ends with when it began at `tick`.
inline std::int32_t firstOtherDigitAfter(std::int64_t tick, std::int32_t digit) {
    for (;;) {
        const std::int32_t d = sourceAt(++tick).randomBetween(0, 10);
        if (d != digit)
            return d;
    }
}

} // namespace quince::testing
