#pragma once

#include "frontend/sdl/fonts.hpp"
#include "play/storage.hpp"

#include <string>

namespace quince::sdl {

// Which of SDL's renderers draws the window. `Automatic` takes the GPU's when
// there is a GPU, and SDL's own software renderer otherwise: OpenGL without a GPU
// is Mesa rasterising in software, slower than SDL's and five times its memory.
enum class RendererChoice { Automatic, Software, Gpu };

// A game sent as a link: the fragment to open at the start (empty: none), and
// the address a shared link begins with (empty: a quince: link is copied).
struct Links {
    std::string open;
    std::string address;
};

// Opens the window and plays until it is closed, keeping the game on show in
// `storage` (none: nothing is kept). Gives the exit status.
int runApp(const std::string& firstScene, Fonts& fonts, const std::string& assetDir,
           RendererChoice choice = RendererChoice::Automatic, play::Storage* storage = nullptr,
           const Links& links = {});

} // namespace quince::sdl
