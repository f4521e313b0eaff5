#pragma once

#include "play/session.hpp"
#include "play/viewport.hpp"
#include "shell/scene.hpp"

#include <cstdint>

namespace quince::web {

// Draws a scene's visible element tree on the page's canvas, in tree order, and
// what the play layer adds on top, as the app's renderer does: the same
// viewport, shapes, text boxes, tints, held button and rings. The canvas gives
// smooth edges itself; bridge.js keeps wrapped text and tinted pictures.
class CanvasRenderer {
public:
    void draw(const Scene& scene, int outputWidth, int outputHeight, const play::Overlay& overlay);

    // A fingerprint of everything a frame shows: two frames with the same one
    // look the same, so the page need not draw the second, and a frame that
    // changed nothing ends the run of frames after an input.
    static std::uint64_t signature(const Scene& scene, int outputWidth, int outputHeight,
                                   const play::Overlay& overlay);

private:
    void drawElement(const DisplayObject& element, const play::Overlay& overlay, bool withLook);
    void drawLook(const DisplayObject& element, bool held);
    void drawRing(const DisplayObject& element, Colour colour);
    float drawText(const std::string& text, const TextStyle& style, Colour colour, Rect box,
                   bool wrap);

    play::Viewport view_;
};

// 0xRRGGBBAA, each channel rounded from 0..1 as the app rounds it.
std::uint32_t packed(Colour c);

} // namespace quince::web
