#pragma once

#include "play/session.hpp"
#include "play/viewport.hpp"
#include "shell/scene.hpp"

#include <cstdint>
#include <string>

namespace quince::play {

// What a front end draws with, in its output's pixels. Everything else about a
// frame (what is drawn and in which order, what the play layer lays over the
// scene, whether it differs from the last one) is written once, below, so the
// app and the page cannot drift apart.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The whole output, the bars around the design too, in one opaque colour.
    virtual void clear(Colour colour) = 0;
    // A filled or stroked shape in `box`; the look's stroke and radius are
    // already in pixels, and `colour` replaces the look's own.
    virtual void shape(const Look& look, Rect box, Colour colour) = 0;
    // `text` in `box` by `style`, at a whole `pixelSize`, wrapped at the box's
    // width when `wrap`; gives the width it took. `key` is the element it
    // belongs to, for a front end that keeps text it has laid out.
    virtual float text(const void* key, const std::string& text, const TextStyle& style,
                       float pixelSize, Colour colour, Rect box, bool wrap) = 0;
    // The named picture in its proportions, centred in `box`, each channel
    // times `tint`.
    virtual void picture(const std::string& name, Rect box, Colour tint) = 0;
    // Drawing stays within `box` (whole pixels) until `unclip`.
    virtual void clip(Rect box) = 0;
    virtual void unclip() = 0;
};

// One frame: the scene's visible elements in tree order, each parent under its
// children, the held button darker, then over everything the play layer's
// rings: the computer's last press, a hint's beat, the keyboard's focus.
void drawFrame(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
               Canvas& canvas);

// A fingerprint of everything `drawFrame` shows: two frames with the same one
// look the same, so a front end need not draw the second, and a frame that
// changed nothing may end a run of frames.
std::uint64_t frameSignature(const Scene& scene, int outputWidth, int outputHeight,
                             const Overlay& overlay);

// Draws only frames that differ from the last one drawn.
class FrameGate {
public:
    // True when this frame must be drawn (it differs, or `force`); it then
    // counts as drawn.
    bool due(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
             bool force = false);

private:
    std::uint64_t shown_ = 0;
    bool any_ = false;
};

// 0xRRGGBBAA, each channel rounded from 0..1 to a byte.
std::uint32_t packedColour(Colour c);

} // namespace quince::play
