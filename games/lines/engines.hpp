#pragma once

// The computer's players of the line games, one per scene.

#include "games/engine.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Engine> makeTatetiEngine();
std::unique_ptr<Engine> makeTateti5Engine();
std::unique_ptr<Engine> makeCuLineaEngine();

} // namespace quince
