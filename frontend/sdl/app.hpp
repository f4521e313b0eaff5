#pragma once

#include "frontend/sdl/fonts.hpp"

#include <string>

namespace quince::sdl {

// Opens the window and plays until it is closed. Gives the exit status.
int runApp(const std::string& firstScene, Fonts& fonts, const std::string& assetDir);

} // namespace quince::sdl
