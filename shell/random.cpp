#include "shell/random.hpp"

namespace quince {

std::uint64_t RandomSource::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int32_t RandomSource::randomBetween(std::int32_t lo, std::int32_t hi) {
    if (hi <= lo)
        return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Lemire: the high half of a 32x32 product is uniform once the low half
    // falls outside the short stretch that would favour some results.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    for (;;) {
        const auto x = static_cast<std::uint32_t>(next() >> 32);
        const std::uint64_t m = static_cast<std::uint64_t>(x) * span;
        if (static_cast<std::uint32_t>(m) >= threshold)
            return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(m >> 32));
    }
}

} // namespace quince
