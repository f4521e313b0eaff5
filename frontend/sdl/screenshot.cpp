#include "frontend/sdl/screenshot.hpp"

#include "frontend/sdl/renderer.hpp"

#include "frontend/sdl/png.hpp"
#include "play/storage.hpp"

#include "shell/utf8.hpp"

#include <string_view>
#include <vector>

namespace quince::sdl {

std::string writeScreenshot(const Scene& scene, Fonts& fonts, const std::string& assetDir,
                            const std::string& path, const play::Overlay& overlay, int width,
                            int height) {
    const std::string cannot = "cannot write " + utf8::printable(path) + ": ";
    if (path.empty())
        return "cannot write a picture without a file name";
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return std::string("cannot make a surface: ") + SDL_GetError();
    std::string error;
    std::vector<unsigned char> png;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            SceneRenderer sceneRenderer(renderer, fonts, assetDir);
            sceneRenderer.draw(scene, width, height, overlay);
            SDL_RenderPresent(renderer);
        }
        SDL_DestroyRenderer(renderer);
        // The picture is opaque: without the alpha channel there is a quarter
        // less to filter and compress, which is most of the time a screenshot takes.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        std::string why = rgb ? "" : SDL_GetError();
        if (!rgb || !encodePng(rgb, png, why))
            error = cannot + "cannot encode the picture: " + why;
        SDL_FreeSurface(rgb);
    } else {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    SDL_FreeSurface(surface);
    // Replacing a plain file only when the picture is whole, or straight into
    // /dev/stdout or a pipe, which take the bytes as they come.
    if (error.empty()) {
        error = play::writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
            play::NotAFile::WriteInPlace);
    }
    return error;
}

} // namespace quince::sdl
