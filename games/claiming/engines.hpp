#pragma once

#include "games/engine.hpp"

#include <memory>

namespace quince {

// The computer's player of the hidden bombs (scene "Reversi"): it hides its
// bombs and uncovers cells at random, one level only.
std::unique_ptr<Engine> makeReversiEngine();
// The computer's player of lines and boxes (scene "Papa").
std::unique_ptr<Engine> makePapaEngine();

} // namespace quince
