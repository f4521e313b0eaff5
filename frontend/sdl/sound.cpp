#include "frontend/sdl/sound.hpp"

#include "play/sounds.hpp"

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
// a page of errors: look first for a sound server's socket or a sound card,
// unless the player named a driver of SDL's (SDL_AUDIODRIVER, "disk" among
// them), which is then theirs to choose.
bool machineHasSound() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver)
        return true;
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
    const std::vector<float> samples = play::cueSamples(cue, rate_);
    // What is still queued is cut: a new sound answers the latest press.
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

} // namespace quince::sdl
