#pragma once

#include "frontend/sdl/fonts.hpp"
#include "frontend/sdl/painter.hpp"
#include "play/drawing.hpp"
#include "play/session.hpp"
#include "play/viewport.hpp"
#include "shell/scene.hpp"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace quince::sdl {

using Viewport = play::Viewport;
inline SDL_FRect toSdl(Rect r) {
    return {r.x, r.y, r.w, r.h};
}

// Draws frames through SDL's renderer, by the play layer's one drawing pass.
// Rasterised text is kept while the last two scenes show it. Small curved shapes
// and the corners of boxes are kept too, as pictures: drawing one by rows costs the software
// renderer three times what copying it does, most of it in the blended edge. (Tinting white text
// instead would save rasterising on a colour change, but the software
// renderer's tinted blit costs several times a plain one, every frame.)
class SceneRenderer : private play::Canvas {
public:
    SceneRenderer(SDL_Renderer* renderer, Fonts& fonts, std::string assetDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const Scene& scene, int outputWidth, int outputHeight,
              const play::Overlay& overlay = {});

    // Keep what stays the same from frame to frame as one picture the size
    // of the output, and draw over it only what changes: for a window, whose
    // frames follow one another; a single picture gains nothing by it.
    void keepStill(bool keep) { keepStill_ = keep; }
    // The renderer's textures were lost (SDL says so by an event): the still
    // picture, the laid-out text and the shapes' pictures are all made again.
    void forgetTextures();

    // How many times text has been rasterised, for the benchmarks.
    std::uint64_t textRasterisations() const { return rasterisations_; }
    // How many laid-out texts are kept, for a test of their bound.
    std::size_t keptTexts() const { return laidOut_.size(); }

    // Where the ink of each text drawn fell, against the box it was given:
    // for a check that no text spills out of its box, seen as it is drawn.
    struct PlacedText {
        const void* key; // the element, as the drawing pass names it
        std::string text;
        int pixelSize;
        bool bold;
        SDL_FRect box, ink;
    };
    void watchText(std::function<void(const PlacedText&)> watcher) {
        watcher_ = std::move(watcher);
    }

private:
    // Text as laid out and rasterised once, for whichever element shows it:
    // the bar's keys of every game, a menu shown again.
    struct LaidOut {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;         // as laid out
        SDL_Rect ink{};           // the part of that with anything in it, which the texture holds
        std::uint64_t usedIn = 0; // the scene that last showed it
    };
    // Text, pixel size, wrap width, colour, bold, alignment.
    using LaidOutKey = std::tuple<std::string, int, int, std::uint32_t, bool, int>;
    // What an element showed at the last frame, and where that is laid out.
    struct CachedText {
        std::string text;
        int pixelSize = 0;
        int wrap = 0;
        SDL_Color colour{};
        bool bold = false;
        Align align = Align::Centre;
        const LaidOut* laid = nullptr;
    };

    void clear(Colour colour) override;
    void shape(const Look& look, Rect box, Colour colour) override;
    float text(const void* key, const std::string& text, const TextStyle& style, float pixelSize,
               Colour colour, Rect box, bool wrap) override;
    void picture(const std::string& name, Rect box, Colour tint) override;
    void clip(Rect box) override;
    void unclip() override;
    bool beginLayer() override;
    void endLayer() override;
    void showLayer() override;

    void drawShape(Painter& painter, const Look& look, SDL_FRect box, SDL_Color colour) const;
    // A box laid on whole pixels as three plain rectangles and its four
    // corners, copied from a picture of them made once; false where it is too
    // small for its corners, and left to the painter.
    bool roundedBox(float radius, SDL_FRect box, SDL_Color colour);
    // A small disc, ring or cross, drawn once into a picture of its own.
    SDL_Texture* sprite(const Look& look, int w, int h, SDL_Color colour);
    void forgetSprites();
    SDL_Surface* loaded(const std::string& name);
    // The picture at that size in that tint, made once: a scaled or tinted copy
    // each frame is the software renderer's slowest path.
    SDL_Texture* tinted(const std::string& name, int w, int h, SDL_Color tint);
    const LaidOut* layOut(const std::string& text, const TextStyle& style, int pixelSize,
                          int wrapWidth, SDL_Color tint);
    // All of it, or all but what the last two scenes showed.
    void forgetText(bool all = true);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    Painter painter_;
    std::string assetDir_;
    float scale_ = 0; // of the frame drawn last, which the kept pictures are for
    std::uint64_t sceneSerial_ = 0, sceneBefore_ = 0;
    std::unordered_map<const void*, CachedText> texts_;
    std::map<LaidOutKey, LaidOut> laidOut_;
    std::unordered_map<std::string, SDL_Surface*> pictures_;
    using TintKey = std::tuple<std::string, int, int, std::uint32_t>;
    std::map<TintKey, SDL_Texture*> tinted_;
    // Shape, size, stroke (a box's radius) and colour of a sprite, in pixels.
    using SpriteKey = std::tuple<Shape, int, int, int, std::uint32_t>;
    std::map<SpriteKey, SDL_Texture*> sprites_;
    std::uint64_t rasterisations_ = 0;
    std::function<void(const PlacedText&)> watcher_;
    bool keepStill_ = false;
    play::StillLayer still_;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
};

SDL_Color toSdl(Colour c);

} // namespace quince::sdl
