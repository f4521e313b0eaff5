#include "frontend/sdl/sound.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace quince::sdl {
namespace {

// Opening the audio system on a machine with no sound at all makes ALSA print
// a page of errors: look first for a sound server's socket or a sound card.
bool machineHasSound() {
    struct stat st {};
    if (stat("/dev/snd", &st) == 0)
        return true;
    if (std::getenv("PULSE_SERVER"))
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (stat((std::string(runtime) + socket).c_str(), &st) == 0)
                return true;
        }
    }
    return false;
}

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
        phase += 2 * pi * (from + (to - from) * t) / rate;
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
        const double white = static_cast<double>(seed >> 8) / 8388608.0 - 1;
        low += 0.08 * (white - low); // a low rumble rather than a hiss
        const double t = static_cast<double>(i) / static_cast<double>(count);
        out[i] += static_cast<float>(1.6 * low * (1 - t) * (1 - t));
    }
}

} // namespace

Sound::Sound() : available_(machineHasSound()) {}

bool Sound::open() {
    if (device_ != 0)
        return true;
    if (!available_ || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        available_ = false; // once is enough to know
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        available_ = false;
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::optional<std::uint32_t> Sound::restAt() const {
    if (device_ == 0)
        return std::nullopt;
    return lastPlayed_ + quietMs;
}

void Sound::rest() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

Sound::~Sound() {
    rest();
}

void Sound::play(play::Cue cue) {
    if (!open())
        return;
    lastPlayed_ = SDL_GetTicks();
    std::vector<float> samples;
    switch (cue) {
    case play::Cue::Tap:
        tone(samples, rate_, 0, 25, 1400, 1200, 0.15);
        break;
    case play::Cue::Mark:
        tone(samples, rate_, 0, 70, 660, 620, 0.25);
        break;
    case play::Cue::Win:
        tone(samples, rate_, 0, 120, 523, 523, 0.25);
        tone(samples, rate_, 110, 120, 659, 659, 0.25);
        tone(samples, rate_, 220, 260, 784, 784, 0.3);
        break;
    case play::Cue::Bomb:
        boom(samples, rate_, 600);
        break;
    case play::Cue::Loss:
        tone(samples, rate_, 0, 380, 392, 196, 0.3);
        break;
    }
    // What is still queued is cut: a new sound answers the latest press.
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

} // namespace quince::sdl
