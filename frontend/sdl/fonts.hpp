#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace quince::sdl {

// The app's two faces, regular and bold, opened at each pixel size asked for.
// Without a usable font the app still runs and draws no text.
class Fonts {
public:
    // `path` forces one file for both faces; otherwise fontconfig finds
    // DejaVu Sans or the system's sans-serif face.
    explicit Fonts(const std::string& path = {});
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool usable() const { return !regular_.empty(); }
    // A font at that size, or null when there is none.
    TTF_Font* get(int pixelSize, bool bold);
    // Closes every size opened so far: after a resize the old sizes are not
    // wanted again, and each holds a file and a face open.
    void closeAll();

private:
    // A font file mapped into memory once: every size opens from it, with
    // no more reading of the file.
    struct Mapped {
        const void* data = nullptr;
        std::size_t size = 0;
    };
    const Mapped* mapped(const std::string& path);
    bool opens(const std::string& path);

    std::string regular_;
    std::string bold_;
    std::map<std::string, Mapped> files_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

} // namespace quince::sdl
