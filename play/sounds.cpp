/*
 * Builds each cue by arithmetic alone, as one run of float samples at the caller's rate.
 * cueSamples starts with an empty buffer, and tone or boom grows it and adds into it, so notes
 * that overlap in time are summed. Nothing is kept between calls.
 */
#include "play/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quince::play {
namespace {

constexpr double pi = 3.14159265358979323846;

// A tone from `from` to `to` Hz over `ms`, fading out, added to `out` at `at` ms.
void tone(std::vector<float>& out, int rate, double at, double ms, double from, double to,
          double loud) {
    const auto start = static_cast<std::size_t>(at * rate / 1000);
    const auto count = static_cast<std::size_t>(ms * rate / 1000);
    if (out.size() < start + count)
        out.resize(start + count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        // Phase is summed sample by sample because the pitch glides: multiplying the current pitch
        // by the elapsed time would overshoot the sweep.
        phase += 2 * pi * (from + (to - from) * t) / rate;
        // Rises over the first fortieth, 3 ms of a 120 ms note, then falls to near zero, so
        // neither end clicks.
        const double envelope = std::min(1.0, t * 40) * (1 - t) * (1 - t);
        out[start + i] += static_cast<float>(loud * envelope * std::sin(phase));
    }
}

// A burst of noise that dies away, for the bomb; the same burst every time.
void boom(std::vector<float>& out, int rate, double ms) {
    const auto count = static_cast<std::size_t>(ms * rate / 1000);
    out.resize(std::max(out.size(), count));
    std::uint32_t seed = 12345;
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed, 0 to 16777215, map to -1 up to just under 1.
        const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1;
        low += 0.08 * (white - low); // a low rumble rather than a hiss
        const double t = static_cast<double>(i) / static_cast<double>(count);
        out[i] += static_cast<float>(1.6 * low * (1 - t) * (1 - t));
    }
}

} // namespace

std::vector<float> cueSamples(Cue cue, int rate) {
    std::vector<float> samples;
    if (rate <= 0)
        return samples;
    switch (cue) {
    case play::Cue::Tap:
        tone(samples, rate, 0, 25, 1400, 1200, 0.15);
        break;
    case play::Cue::Mark:
        tone(samples, rate, 0, 70, 660, 620, 0.25);
        break;
    case play::Cue::Win:
        tone(samples, rate, 0, 120, 523, 523, 0.25);
        // Starts 10 ms before the first note ends, so the two overlap.
        tone(samples, rate, 110, 120, 659, 659, 0.25);
        tone(samples, rate, 220, 260, 784, 784, 0.3);
        break;
    case play::Cue::Bomb:
        boom(samples, rate, 600);
        break;
    case play::Cue::Loss:
        tone(samples, rate, 0, 380, 392, 196, 0.3);
        break;
    }
    return samples;
}

} // namespace quince::play
