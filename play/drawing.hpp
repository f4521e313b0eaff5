#pragma once

#include "play/session.hpp"
#include "play/viewport.hpp"
#include "shell/scene.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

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

    // A front end that can keep a picture the size of its output: what is
    // drawn between `beginLayer` (true where it can) and `endLayer` goes
    // into it, and `showLayer` puts it on the output as it is, opaque.
    virtual bool beginLayer() { return false; }
    virtual void endLayer() {}
    virtual void showLayer() {}
};

// What stays as it is from one frame of a scene to the next, kept by a front
// end as one picture: a frame then puts that picture down and draws over it
// only what has changed at some time since the scene opened (a mark, a score,
// a held key) and what lies over such a thing. Made at a scene's second
// frame, and again when something in it changes. The same frame as without
// it, for a fraction of the work.
class StillLayer {
public:
    // The picture is gone (the front end lost its textures): made at the next
    // frame, where the canvas may have come back.
    void forget() {
        made_ = false;
        refused_ = false;
    }

    // Follows the scene to this frame; true when the picture must be made again.
    bool follow(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay);
    // In the picture, and not to be drawn over it.
    bool holds(const DisplayObject& e) const { return still_.contains(&e); }
    // Whether there is a picture to draw over.
    bool ready() const { return made_ && !still_.empty(); }
    bool worthMaking() const { return !still_.empty(); }
    void made() { made_ = true; }
    // The canvas cannot keep a picture: frames are drawn whole from now on.
    void refused() {
        refused_ = true;
        still_.clear();
        made_ = false;
    }

    // A change this many drawn frames old is taken to be over: what changed
    // goes into the picture again.
    static constexpr std::uint64_t settledAfter = 8;

private:
    struct Seen {
        std::uint64_t look = 0;
        Rect reach;
        std::uint64_t changedAt = 0; // the frame of its last change; 0 for never
    };
    bool changing(const Seen& seen) const {
        return seen.changedAt != 0 && frame_ - seen.changedAt < settledAfter;
    }

    std::uint64_t serial_ = 0;
    int width_ = 0, height_ = 0;
    std::uint64_t frame_ = 0;
    bool made_ = false;
    bool refused_ = false;
    std::unordered_map<const DisplayObject*, Seen> seen_; // as at the last frame
    std::unordered_set<const DisplayObject*> still_;      // in the picture
};

// One frame: the scene's visible elements in tree order, each parent under its
// children, the held button darker, then over everything the play layer's
// rings: the computer's last press, a hint's beat, the keyboard's focus.
// With a `layer`, the same frame drawn over the picture it keeps, where the
// canvas can keep one.
void drawFrame(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
               Canvas& canvas, StillLayer* layer = nullptr);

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
