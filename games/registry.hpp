#pragma once

#include "shell/host.hpp"

#include <span>

namespace quince {

// Every scene of the app by the name the menu loads it under. The only place
// that names every game.
std::span<const SceneEntry> sceneTable();

} // namespace quince
