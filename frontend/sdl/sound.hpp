#pragma once

#include "play/session.hpp"

#include <SDL.h>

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

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

} // namespace quince::sdl
