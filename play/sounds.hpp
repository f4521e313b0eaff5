#pragma once

#include "play/session.hpp"

#include <vector>

namespace quince::play {

// What a cue sounds like, as mono samples from -1 to 1 at `rate` a second:
// short tones, and a burst of noise for the bomb. Made here, so that the app
// and the page sound alike, and each front end only plays the samples.
std::vector<float> cueSamples(Cue cue, int rate);

} // namespace quince::play
