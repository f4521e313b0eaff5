#pragma once

// The hint engines of the one-player number games, for the game table.

#include "games/engine.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Engine> makeNumero4Engine();
std::unique_ptr<Engine> makeMayorMenorEngine();
std::unique_ptr<Engine> makeMasMenosEngine();
std::unique_ptr<Engine> makePresoEngine();

} // namespace quince
