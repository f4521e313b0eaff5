// quince: the app. Opens the menu, or one game, or draws one frame to a PNG.

#include "frontend/sdl/app.hpp"
#include "frontend/sdl/screenshot.hpp"
#include "games/registry.hpp"
#include "tools/script.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#ifndef QUINCE_ASSET_DIR
#define QUINCE_ASSET_DIR "assets"
#endif

namespace {

constexpr const char* usage =
    R"(usage: quince [--scene NAME] [--font FILE.ttf] [--renderer auto|software|gpu]
       quince --screenshot FILE.png [--scene NAME] [--script FILE] [--font FILE.ttf]

Quince: fifteen small games behind one menu.

  --scene NAME        open the scene NAME instead of the menu ("Intro")
  --font FILE.ttf     draw text with this font instead of the system's sans face
  --screenshot FILE   draw one frame offscreen (no display needed) and write it
                      as a PNG, after running the --script, if any
  --script FILE       quince-script commands to run before the screenshot
  --renderer WHICH    auto (the default: the GPU's renderer when the machine has
                      a GPU, SDL's software renderer otherwise), software or gpu
  --help              this text

In the app: tap or click to press, type into a text field, Enter submits it,
Esc goes back to the menu (and closes the app from the menu).
)";

struct Options {
    std::string scene = "Intro";
    std::string font;
    std::string screenshot;
    std::string script;
    std::string renderer = "auto";
};

// Gives 0 to go on, or the exit status.
int parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return -1;
        }
        std::string* target = arg == "--scene"        ? &options.scene
                              : arg == "--font"       ? &options.font
                              : arg == "--screenshot" ? &options.screenshot
                              : arg == "--script"     ? &options.script
                              : arg == "--renderer"   ? &options.renderer
                                                      : nullptr;
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr,
                         target ? "quince: %s needs a value\n" : "quince: unknown option %s\n",
                         arg.c_str());
            std::fputs(usage, stderr);
            return 2;
        }
        *target = argv[++i];
    }
    if (options.renderer != "auto" && options.renderer != "software" && options.renderer != "gpu") {
        std::fprintf(stderr, "quince: --renderer takes auto, software or gpu, not %s\n",
                     options.renderer.c_str());
        return 2;
    }
    if (!options.script.empty() && options.screenshot.empty()) {
        std::fputs("quince: --script goes with --screenshot\n", stderr);
        return 2;
    }
    return 0;
}

int screenshot(const Options& options, quince::sdl::Fonts& fonts) {
    using namespace quince;
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(options.scene);
    int status = 0;
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            std::fprintf(stderr, "quince: cannot read %s: %s\n", options.script.c_str(),
                         std::strerror(errno));
            return 2;
        }
        ScriptRunner runner(host, platform, std::cout);
        status = runner.run(file) > 0 ? 1 : 0;
    }
    host.frame();
    const std::string error =
        sdl::writeScreenshot(*host.scene(), fonts, QUINCE_ASSET_DIR, options.screenshot);
    if (!error.empty()) {
        std::fprintf(stderr, "quince: %s\n", error.c_str());
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parse(argc, argv, options))
        return status < 0 ? 0 : status;

    const auto scenes = quince::sceneTable();
    if (std::none_of(scenes.begin(), scenes.end(),
                     [&](const quince::SceneEntry& e) { return e.name == options.scene; })) {
        std::fprintf(stderr, "quince: there is no scene named \"%s\"\n", options.scene.c_str());
        return 2;
    }

    const bool offscreen = !options.screenshot.empty();
    if (!offscreen && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "quince: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL quietly picks a driver that shows nothing, and the
    // app would play on where nobody can see it.
    if (const char* driver = offscreen ? nullptr : SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !std::getenv("SDL_VIDEODRIVER")) {
        std::fputs("quince: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                   "unset); --screenshot FILE.png draws without one\n",
                   stderr);
        SDL_Quit();
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "quince: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int status = 0;
    {
        quince::sdl::Fonts fonts(options.font);
        status = offscreen ? screenshot(options, fonts)
                           : quince::sdl::runApp(options.scene, fonts, QUINCE_ASSET_DIR,
                                                 options.renderer == "software"
                                                     ? quince::sdl::RendererChoice::Software
                                                 : options.renderer == "gpu"
                                                     ? quince::sdl::RendererChoice::Gpu
                                                     : quince::sdl::RendererChoice::Automatic);
    }
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return status;
}
