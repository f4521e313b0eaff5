#pragma once

// The hint engines of the solitaire puzzles, for the game table.

#include "games/engine.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Engine> makeLucesEngine();
std::unique_ptr<Engine> makeSolitoEngine();
std::unique_ptr<Engine> makeUnoSoloEngine();

} // namespace quince
