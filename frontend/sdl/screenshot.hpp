#pragma once

#include "frontend/sdl/fonts.hpp"
#include "play/session.hpp"
#include "shell/scene.hpp"

#include <string>

namespace quince::sdl {

// Draws one frame of `scene` with the software renderer, no display needed,
// with what the play layer lays over it, and writes it as a PNG. Gives an
// empty string, or what went wrong.
std::string writeScreenshot(const Scene& scene, Fonts& fonts, const std::string& assetDir,
                            const std::string& path, const play::Overlay& overlay = {},
                            int width = 720, int height = 1280);

} // namespace quince::sdl
