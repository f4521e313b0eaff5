#pragma once

#include "play/session.hpp"

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace quince::sdl {

// Short sounds made by the program itself, no sound files: a tap, a mark
// placed, a win, a bomb, a loss. Where the machine has no audio device it
// stays silent, without an error.
class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void play(play::Cue cue);

    // The device is opened for a sound and closed once it has been quiet a
    // while: an open device runs a thread that wakes all the time, and an
    // idle app should not wake at all. When to close it, if it is open.
    std::optional<std::uint32_t> restAt() const;
    void rest();

    static constexpr std::uint32_t quietMs = 3000;

private:
    bool open();

    bool available_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::uint32_t lastPlayed_ = 0;
};

} // namespace quince::sdl
