/*
 * Draws a scene through an SDL renderer and keeps the costly results for later frames. A frame
 * starts in draw, which drops what a new scene or scale has made stale and then passes this object
 * to play::drawFrame as the thing to draw with. Small curved shapes, laid-out text and tinted
 * pictures become textures, stored under the size and colour they were made for; decoded picture
 * files are kept apart as surfaces, so they outlast the textures. The textures belong to the SDL
 * renderer, so this object must be destroyed before it.
 */
#include "frontend/sdl/renderer.hpp"

#include "frontend/sdl/png.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace quince::sdl {

SDL_Color toSdl(Colour c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

// A picture for drawing over what lies below it, by its alpha.
SDL_Texture* blendedTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    // Leaves `surface` to the caller, who still has to free it, and passes a failure on as null.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The smallest rectangle that holds every pixel of `surface` (ARGB8888) that
// is not fully transparent; empty when none is.
SDL_Rect inkOf(const SDL_Surface* surface) {
    // The bounds start inside out, so the first row with ink sets them and a right edge still at
    // -1 means there was none. Ink in columns 3 to 7 of rows 2 to 5 gives {3, 2, 5, 4}.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        int x = 0;
        while (x < surface->w && (row[x] >> 24) == 0)
            ++x;
        if (x == surface->w)
            continue;
        // Needs no bounds test: the scan from the left has already found a pixel in this row that
        // will stop it.
        int last = surface->w - 1;
        while ((row[last] >> 24) == 0)
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

namespace {

// The number of laid-out texts at which layOut starts the store afresh before adding another.
constexpr std::size_t maxLaidOut = 1024;

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts, std::string assetDir)
    : renderer_(renderer), fonts_(fonts), painter_(renderer), assetDir_(std::move(assetDir)) {}

// Text and sprites go through the same functions that clear them while running. The decoded
// surfaces are freed here alone; an entry may be null after a failed load, which SDL_FreeSurface
// accepts.
SceneRenderer::~SceneRenderer() {
    forgetText();
    forgetSprites();
    for (auto& [name, surface] : pictures_)
        SDL_FreeSurface(surface);
    if (layer_)
        SDL_DestroyTexture(layer_);
}

// Entries of texts_ point into laidOut_, so that map is emptied whole whichever way this is
// called, or it could be left with pointers to erased layouts. With `all` false, layouts last used
// in the current scene or the one before it survive.
void SceneRenderer::forgetText(bool all) {
    texts_.clear();
    for (auto it = laidOut_.begin(); it != laidOut_.end();) {
        const std::uint64_t used = it->second.usedIn;
        if (!all && (used == sceneSerial_ || used == sceneBefore_)) {
            ++it;
            continue;
        }
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        it = laidOut_.erase(it);
    }
}

// Both maps may hold null for something that could not be made, so clearing them also allows
// another attempt. Decoded pictures stay, as they depend on neither the scale nor the renderer.
void SceneRenderer::forgetSprites() {
    for (auto& [key, texture] : sprites_) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    sprites_.clear();
    for (auto& [key, texture] : tinted_) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
    tinted_.clear();
}

void SceneRenderer::draw(const Scene& scene, int outputWidth, int outputHeight,
                         const play::Overlay& overlay) {
    if (scene.serial() != sceneSerial_) {
        // Elements of the old scene are gone, and their addresses may come
        // back; what it and the one before showed is kept for the next.
        forgetText(false);
        // Moved on after the clearing above, which must still see the old numbers. When scene 7
        // follows 6 and 5, layouts used in 6 or 5 stay and those last used in 4 go.
        sceneBefore_ = sceneSerial_;
        sceneSerial_ = scene.serial();
    }
    const Viewport view = Viewport::fit(outputWidth, outputHeight);
    // Sprites and text are made in output pixels, so at another scale they would have the wrong
    // size. A resize that leaves the scale as it was keeps them.
    if (view.scale != scale_) {
        forgetSprites();
        forgetText();
        fonts_.closeAll();
        scale_ = view.scale;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    play::drawFrame(scene, outputWidth, outputHeight, overlay, *this,
                    keepStill_ ? &still_ : nullptr);
}

// Drops what lives in the renderer but keeps the decoded pictures, so their textures can be made
// again without reading files.
void SceneRenderer::forgetTextures() {
    forgetText();
    forgetSprites();
    if (layer_)
        SDL_DestroyTexture(layer_);
    // Must become null, or beginLayer would take the destroyed texture for a layer that still
    // fits. What still_ remembers is dropped along with it.
    layer_ = nullptr;
    still_.forget();
}

// Sends drawing into a texture of the output's size until endLayer. On false the drawing target
// has not been switched to the layer, and showLayer has nothing new to show.
bool SceneRenderer::beginLayer() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return false;
    // The layer is reused while the output keeps its size. After a failed creation layer_ is null,
    // so the next call tries again even though the size was noted.
    if (!layer_ || w != layerWidth_ || h != layerHeight_) {
        if (layer_)
            SDL_DestroyTexture(layer_);
        layer_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        layerWidth_ = w;
        layerHeight_ = h;
        if (!layer_)
            return false;
        // Copying the layer must replace what is on the target, not mix with it, whatever alpha
        // its pixels ended up with.
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0)
        return false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void SceneRenderer::endLayer() {
    // A null target is the renderer's own output again.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Needs a layer that beginLayer made, and a call to endLayer since, because a texture cannot be
// copied while it is the target. Layer and output have the same size, so nothing is scaled.
void SceneRenderer::showLayer() {
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
}

void SceneRenderer::clear(Colour colour) {
    const SDL_Color c = toSdl(colour);
    // The colour's own alpha is ignored: the target is always cleared to an opaque colour.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

// Tries the cheap ways first: a stored sprite for small opaque curves, then a box put together
// from corners and plain rectangles. Whatever neither can do, including a sprite that could not be
// made, ends at the painter.
void SceneRenderer::shape(const Look& look, Rect pixels, Colour tint) {
    const SDL_Color colour = toSdl(tint);
    const SDL_FRect box = toSdl(pixels);
    // Lines are left out: a stroke reaches past the rectangle it runs across.
    const bool curved =
        look.shape == Shape::Disc || look.shape == Shape::Ring || look.shape == Shape::Cross;
    const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
    // The limit is on the area, not on the sides: 300 x 200 is 60000 pixels and gets a sprite, 300
    // x 300 is 90000 and is drawn directly.
    if (curved && colour.a == 255 && w > 0 && h > 0 && w * h <= 256 * 256) {
        if (SDL_Texture* texture = sprite(look, w, h, colour)) {
            const SDL_Rect target{static_cast<int>(std::lround(box.x)),
                                  static_cast<int>(std::lround(box.y)), w, h};
            SDL_RenderCopy(renderer_, texture, nullptr, &target);
            return;
        }
    }
    if (look.shape == Shape::RoundedBox && roundedBox(look.radius, box, colour))
        return;
    // A level or upright line is a box with round ends.
    if (look.shape == Shape::Line && (box.w == 0 || box.h == 0)) {
        // Half the stroke, hiding the pixel height `h` above. The box grows by it on each side: a
        // line from (10, 20), 100 long with stroke 4, becomes {8, 18, 104, 4} with radius 2. The
        // minimum and the absolute value allow for lines that run left or up.
        const float h = look.stroke / 2;
        const SDL_FRect body{std::min(box.x, box.x + box.w) - h, std::min(box.y, box.y + box.h) - h,
                             std::abs(box.w) + look.stroke, std::abs(box.h) + look.stroke};
        if (roundedBox(h, body, colour))
            return;
    }
    drawShape(painter_, look, box, colour);
}

// True means there is no more to do, also for a box that rounds to nothing; false means nothing
// was drawn and the caller must find another way.
bool SceneRenderer::roundedBox(float radius, SDL_FRect box, SDL_Color colour) {
    // Rounds the edges and not the width, so boxes that share an edge meet without a gap or
    // overlap. From 10.4 with width 5.3 the edges are 10 and 16, six pixels, where the rounded
    // width would be five.
    const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
    const int x1 = static_cast<int>(std::lround(box.x + box.w));
    const int y1 = static_cast<int>(std::lround(box.y + box.h));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return true;
    const float r = std::clamp(radius, 0.0f, static_cast<float>(std::min(w, h)) / 2);
    const int c = static_cast<int>(std::ceil(r));
    // Rounding the radius up can make two corners wider than the box: a side of 5 with radius 2.5
    // gives corners of 3, and 6 does not fit.
    if (2 * c > std::min(w, h))
        return false;
    // One sprite just big enough for four corners serves boxes of any size with this radius and
    // colour.
    SDL_Texture* corners =
        c > 0 ? sprite({.shape = Shape::RoundedBox, .radius = r}, 2 * c, 2 * c, colour) : nullptr;
    if (c > 0 && !corners)
        return false;
    for (int k = 0; k < (c > 0 ? 4 : 0); ++k) {
        // The low bit of k picks left or right, the next one top or bottom, for the part of the
        // sprite as well as for its place in the box.
        const int right = k & 1, low = k >> 1;
        const SDL_Rect from{right * c, low * c, c, c};
        const SDL_Rect to{right ? x1 - c : x0, low ? y1 - c : y0, c, c};
        SDL_RenderCopy(renderer_, corners, &from, &to);
    }
    // The three strips meet the corners and each other without overlapping, since a translucent
    // colour laid down twice would show. A 20 x 10 box with corners of 3 gets 14 x 3, 20 x 4 and
    // 14 x 3; with no corners the middle one is the whole box.
    const SDL_Rect plain[] = {
        {x0 + c, y0, w - 2 * c, c}, {x0, y0 + c, w, h - 2 * c}, {x0 + c, y1 - c, w - 2 * c, c}};
    painter_.fillRects(plain, colour);
    return true;
}

void SceneRenderer::clip(Rect box) {
    const SDL_Rect clip{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                        static_cast<int>(box.h)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Turns clipping off altogether; an earlier clip rectangle is not brought back, so clips do not
// nest.
void SceneRenderer::unclip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Takes the painter as an argument so that the same code draws to the output and into a sprite's
// surface.
void SceneRenderer::drawShape(Painter& painter, const Look& look, SDL_FRect box,
                              SDL_Color colour) const {
    const float stroke = look.stroke;
    switch (look.shape) {
    case Shape::None:
        break;
    case Shape::Rectangle:
        painter.fillRect(box, colour);
        break;
    case Shape::RoundedBox:
        painter.fillRoundedRect(box, look.radius, colour);
        break;
    case Shape::Disc:
        painter.fillDisc(box, colour);
        break;
    case Shape::Ring:
        painter.strokeRing(box, stroke, colour);
        break;
    case Shape::Cross:
        painter.strokeCross(box, stroke, colour);
        break;
    case Shape::Line:
        // For a line the box is a start point and an offset, so its width and height may be
        // negative.
        painter.strokeLine({box.x, box.y}, {box.x + box.w, box.y + box.h}, stroke, colour);
        break;
    }
}

// The texture returned stays the property of sprites_ and lasts until forgetSprites; callers must
// not destroy it.
SDL_Texture* SceneRenderer::sprite(const Look& look, int w, int h, SDL_Color colour) {
    // What else sets the shape apart: a box's corners, a line's stroke.
    const float detail = look.shape == Shape::RoundedBox ? look.radius : look.stroke;
    // Radius or stroke is stored in sixteenths of a pixel, so 2.5 becomes 40 and sizes that round
    // to the same sixteenth share a sprite.
    const SpriteKey key{look.shape, w, h, static_cast<int>(std::lround(detail * 16)),
                        static_cast<std::uint32_t>(colour.r) << 24 | colour.g << 16 |
                            colour.b << 8 | colour.a};
    if (const auto it = sprites_.find(key); it != sprites_.end())
        return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        if (SDL_Renderer* own = SDL_CreateSoftwareRenderer(surface)) {
            // Clear, but already in the shape's colour: with black underneath, half-covered edge
            // pixels could turn out darker than the shape.
            SDL_SetRenderDrawColor(own, colour.r, colour.g, colour.b, 0);
            SDL_RenderClear(own);
            Painter painter(own);
            painter.setWritesAlpha(true);
            drawShape(painter, look, {0, 0, static_cast<float>(w), static_cast<float>(h)}, colour);
            // SDL may queue drawing, so the queue is run before the surface is read and its
            // renderer goes away.
            SDL_RenderPresent(own);
            SDL_DestroyRenderer(own);
            texture = blendedTexture(renderer_, surface);
        }
        SDL_FreeSurface(surface);
    }
    // A failure is stored as null too, and is not tried again until the sprites are forgotten.
    sprites_.emplace(key, texture);
    return texture;
}

// Gives the stored layout for this text and look, or makes it. The pointer holds until forgetText
// erases the entry. Null means no font or no rendering; that is not stored, so the next call tries
// again.
const SceneRenderer::LaidOut* SceneRenderer::layOut(const std::string& text, const TextStyle& style,
                                                    int pixelSize, int wrapWidth, SDL_Color tint) {
    // Holds what changes the pixels. The vertical alignment is left out because it just moves the
    // finished texture.
    const LaidOutKey key{
        text,       pixelSize,
        wrapWidth,  static_cast<std::uint32_t>(tint.r) << 24 | tint.g << 16 | tint.b << 8 | tint.a,
        style.bold, static_cast<int>(style.align)};
    if (const auto it = laidOut_.find(key); it != laidOut_.end()) {
        // The mark that forgetText goes by. text() skips this function while an element is
        // unchanged, but texts_ is emptied for a new scene, so a text that is shown again comes
        // through here and is marked.
        it->second.usedIn = sceneSerial_;
        return &it->second;
    }
    TTF_Font* font = fonts_.get(pixelSize, style.bold);
    if (!font)
        return nullptr;
    // The alignment is a setting of the font and not of the call, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, style.align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), tint,
                                                                static_cast<Uint32>(wrapWidth))
                               : TTF_RenderUTF8_Blended(font, text.c_str(), tint);
    ++rasterisations_;
    if (!surface)
        return nullptr;
    LaidOut laid;
    laid.w = surface->w;
    laid.h = surface->h;
    laid.ink = inkOf(surface);
    laid.usedIn = sceneSerial_;
    if (laid.ink.w > 0) {
        // Wrapped text comes as wide as the wrap, and blending the empty
        // rest of it was most of a menu frame: only the ink is kept.
        SDL_Surface* inked = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(surface->pixels) + laid.ink.y * surface->pitch + laid.ink.x * 4,
            laid.ink.w, laid.ink.h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
        laid.texture = inked ? blendedTexture(renderer_, inked) : nullptr;
        SDL_FreeSurface(inked);
    }
    SDL_FreeSurface(surface);
    // A field's every entry is a text of its own: a long one typed, or a
    // scene shown for long, starts the store afresh rather than fill memory.
    if (laidOut_.size() >= maxLaidOut)
        forgetText();
    // Added after any clearing, so the pointer handed back is to an entry that is still there.
    return &laidOut_.emplace(key, laid).first->second;
}

// Draws `text` in `area` and returns its laid-out width, or 0 if it could not be made. `key`
// stands for the element: while its text and look stay the same, the layout is found without
// building the longer key of layOut.
float SceneRenderer::text(const void* key, const std::string& text, const TextStyle& style,
                          float pixels, Colour colour, Rect area, bool wrap) {
    const SDL_FRect box = toSdl(area);
    const int pixelSize = static_cast<int>(pixels);
    // At least 1, because layOut reads 0 as no wrapping.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const SDL_Color tint = toSdl(colour);
    auto found = texts_.find(key);
    if (found == texts_.end() || found->second.text != text ||
        found->second.pixelSize != pixelSize || found->second.wrap != wrapWidth ||
        std::memcmp(&found->second.colour, &tint, sizeof tint) != 0 ||
        found->second.bold != style.bold || found->second.align != style.align) {
        // Laying out may start the store afresh, and what is kept per element with it.
        const LaidOut* made = layOut(text, style, pixelSize, wrapWidth, tint);
        if (!made)
            return 0;
        // `found` must be set anew: layOut may have emptied texts_, which leaves the old iterator
        // invalid.
        found = texts_
                    .insert_or_assign(key, CachedText{text, pixelSize, wrapWidth, tint, style.bold,
                                                      style.align, made})
                    .first;
    }
    const LaidOut& laid = *found->second.laid;
    // Text without ink, such as spaces, has no texture but still reports its width. With ink and
    // no texture, making the texture failed.
    if (!laid.texture)
        return laid.ink.w > 0 ? 0 : static_cast<float>(laid.w);
    const float w = static_cast<float>(laid.w), h = static_cast<float>(laid.h);
    // In a box at 100 that is 200 wide, a text of 50 starts at 100, 175 or 250 for left, centre
    // and right.
    float x = box.x;
    if (style.align == Align::Centre)
        x = box.x + (box.w - w) / 2;
    else if (style.align == Align::Right)
        x = box.x + box.w - w;
    // Text taller than its box starts at the top, so the overflow is at the bottom and the first
    // line stays in place.
    const bool top = style.vertical == VerticalAlign::Top || h > box.h;
    const float y = top ? box.y : box.y + (box.h - h) / 2;
    // The corner is rounded before the ink's offset is added, so the texture lands on whole pixels
    // and is not smeared. The offset puts the cropped ink back where it was in the full layout.
    const SDL_FRect target{std::round(x) + static_cast<float>(laid.ink.x),
                           std::round(y) + static_cast<float>(laid.ink.y),
                           static_cast<float>(laid.ink.w), static_cast<float>(laid.ink.h)};
    SDL_RenderCopyF(renderer_, laid.texture, nullptr, &target);
    if (watcher_)
        watcher_({key, text, pixelSize, style.bold, box, target});
    return w;
}

namespace {

// Decoding costs four bytes a pixel, and the copy in the drawing format as
// much again: a small file can hold a picture of gigabytes (16000 x 16000 is
// 2 GB and seconds of work). The header says the size, so such a picture is
// refused before any of that; the largest the app could use is far smaller.
constexpr std::uint32_t largestPicture = 4096;

// The PNG file at `path`, or null after saying why on stderr.
SDL_Surface* loadPng(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "quince: cannot load the picture %s: %s\n", path.c_str(),
                     SDL_GetError());
        return nullptr;
    }
    // The signature, then the IHDR chunk, which PNG puts first: its length,
    // its type, then width and height as big-endian 32-bit numbers.
    constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24] = {};
    // A file shorter than 24 bytes fails here; `head` starts as zeros, so the numbers taken from
    // it below are defined even then.
    const bool read = SDL_RWread(file, head, 1, sizeof head) == sizeof head;
    const auto number = [&head](int at) {
        return static_cast<std::uint32_t>(head[at]) << 24 |
               static_cast<std::uint32_t>(head[at + 1]) << 16 |
               static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
    };
    // Eight bytes of signature, four of length and four of type come before the width.
    const std::uint32_t width = number(16), height = number(20);
    SDL_Surface* loaded = nullptr;
    if (!read || std::memcmp(head, signature, sizeof signature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        std::fprintf(stderr,
                     "quince: cannot load the picture %s: it does not begin as a PNG file\n",
                     path.c_str());
    } else if (width > largestPicture || height > largestPicture) {
        std::fprintf(stderr,
                     "quince: the picture %s is %lu x %lu pixels, larger than the %lu x %lu the "
                     "app loads; it is left out\n",
                     path.c_str(), static_cast<unsigned long>(width),
                     static_cast<unsigned long>(height), static_cast<unsigned long>(largestPicture),
                     static_cast<unsigned long>(largestPicture));
    } else {
        // The file is small (the size above bounds what it unpacks to): read
        // it whole, then unpack it.
        const Sint64 size = SDL_RWsize(file);
        std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
        std::string why;
        // Back to the start first, since reading the head moved the position on by 24 bytes and
        // decodePng wants the signature too.
        if (size < 0 || SDL_RWseek(file, 0, RW_SEEK_SET) != 0 ||
            SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size())
            why = SDL_GetError();
        else
            loaded = decodePng(bytes, why);
        if (!loaded)
            std::fprintf(stderr, "quince: cannot load the picture %s: %s\n", path.c_str(),
                         why.c_str());
    }
    SDL_RWclose(file);
    return loaded;
}

} // namespace

// The surface belongs to pictures_, so callers must not free it. A failed load is stored as null,
// so a missing file is read and complained about once and not at every frame.
SDL_Surface* SceneRenderer::loaded(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end())
        return it->second;
    const std::string path = assetDir_ + "/" + name + ".png";
    // In the drawing format already.
    SDL_Surface* surface = loadPng(path);
    pictures_.emplace(name, surface);
    return surface;
}

SDL_Texture* SceneRenderer::tinted(const std::string& name, int w, int h, SDL_Color tint) {
    const TintKey key{
        name, w, h, static_cast<std::uint32_t>(tint.r) << 24 | tint.g << 16 | tint.b << 8 | tint.a};
    if (const auto it = tinted_.find(key); it != tinted_.end())
        return it->second;
    SDL_Texture* texture = nullptr;
    SDL_Surface* source = loaded(name);
    SDL_Surface* scaled =
        source ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    // The linear stretch needs both surfaces in the same 32-bit format, which decodePng's result
    // and `scaled` share.
    if (scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) == 0) {
        // Each channel times the tint, as the toolkit's colour means.
        auto* row = static_cast<Uint8*>(scaled->pixels);
        for (int y = 0; y < h; ++y, row += scaled->pitch) {
            auto* pixel = reinterpret_cast<Uint32*>(row);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = pixel[x];
                // A tint of 255 leaves a channel as it is; 200 under a tint of 128 becomes 100.
                // Alpha is scaled likewise, so a translucent tint fades the picture.
                const Uint32 a = (p >> 24) * tint.a / 255, r = ((p >> 16) & 255) * tint.r / 255,
                             g = ((p >> 8) & 255) * tint.g / 255, b = (p & 255) * tint.b / 255;
                pixel[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        texture = blendedTexture(renderer_, scaled);
    }
    // Only the scaled copy is freed, or null if there is none; `source` stays with pictures_.
    SDL_FreeSurface(scaled);
    tinted_.emplace(key, texture);
    return texture;
}

void SceneRenderer::picture(const std::string& name, Rect area, Colour colour) {
    const SDL_Color tint = toSdl(colour);
    SDL_Surface* source = loaded(name);
    if (!source)
        return;
    const SDL_FRect box = toSdl(area);
    // Keep the picture's proportions, centred in its box.
    const float scale = std::min(box.w / static_cast<float>(std::max(source->w, 1)),
                                 box.h / static_cast<float>(std::max(source->h, 1)));
    // A 200 x 100 picture in a 50 x 50 box is scaled by 0.25 to 50 x 25. A very thin one keeps at
    // least one pixel each way, so the surface made for it is never empty.
    const int w = std::max(1, static_cast<int>(std::lround(source->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(source->h * scale)));
    if (SDL_Texture* texture = tinted(name, w, h, tint)) {
        const SDL_Rect target{static_cast<int>(std::lround(box.x + (box.w - w) / 2)),
                              static_cast<int>(std::lround(box.y + (box.h - h) / 2)), w, h};
        SDL_RenderCopy(renderer_, texture, nullptr, &target);
    }
}

} // namespace quince::sdl
