#pragma once

#include <cstdint>

namespace quince {

// A small generator of our own so that one seed gives the same numbers on every
// platform and standard library: SplitMix64 (Steele, Lea and Flood, 2014), with
// Lemire's multiply-and-reject step for ranges, which has no modulo bias.
// Games make one at the moment of drawing, seeded with the tick count.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}

    // An integer n with lo <= n < hi; lo when the range is empty.
    std::int32_t randomBetween(std::int32_t lo, std::int32_t hi);

    std::uint64_t next();

private:
    std::uint64_t state_;
};

} // namespace quince
