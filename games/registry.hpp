#pragma once

#include "shell/host.hpp"

#include <span>
#include <string_view>

namespace quince {

// Every scene of the app by the name the menu loads it under. The only place
// that names every game.
std::span<const SceneEntry> sceneTable();

// The scene the app opens with, and where the back key leads.
inline constexpr std::string_view menuScene = "Intro";

} // namespace quince
