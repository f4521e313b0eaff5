#include "frontend/sdl/screenshot.hpp"

#include "frontend/sdl/renderer.hpp"

#include <SDL_image.h>

namespace quince::sdl {

std::string writeScreenshot(const Scene& scene, Fonts& fonts, const std::string& assetDir,
                            const std::string& path, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return std::string("cannot make a surface: ") + SDL_GetError();
    std::string error;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            SceneRenderer sceneRenderer(renderer, fonts, assetDir);
            sceneRenderer.draw(scene, width, height);
            SDL_RenderPresent(renderer);
        }
        SDL_DestroyRenderer(renderer);
        // The picture is opaque: without the alpha channel there is a quarter
        // less to filter and compress, which is most of the time a screenshot takes.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        if (!rgb || IMG_SavePNG(rgb, path.c_str()) != 0)
            error = "cannot write " + path + ": " + IMG_GetError();
        SDL_FreeSurface(rgb);
    } else {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return error;
}

} // namespace quince::sdl
