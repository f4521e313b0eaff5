#pragma once

#include "games/engine.hpp"

#include <memory>

namespace quince {

// The computer's player of the classic mill game (scene "MolinoOri").
std::unique_ptr<Engine> makeMolinoOriEngine();
// The computer's player of the free-moving mill game (scene "Molino").
std::unique_ptr<Engine> makeMolinoEngine();

} // namespace quince
