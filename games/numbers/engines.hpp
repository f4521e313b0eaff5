#pragma once

#include "games/engine.hpp"

#include <memory>

namespace quince {

// The computer's partner in twenty-one (scene "Veintiuno"): it counts along in
// turns of a length chosen at random, one level only.
std::unique_ptr<Engine> makeVeintiunoEngine();

} // namespace quince
