#pragma once

#include "play/drawing.hpp"
#include "shell/scene.hpp"

namespace quince::web {

// Draws frames on the page's canvas by the play layer's one drawing pass, as
// the app does. The canvas gives smooth edges itself; bridge.js keeps wrapped
// text and tinted pictures.
class CanvasRenderer : private play::Canvas {
public:
    void draw(const Scene& scene, int outputWidth, int outputHeight, const play::Overlay& overlay) {
        play::drawFrame(scene, outputWidth, outputHeight, overlay, *this);
    }

private:
    void clear(Colour colour) override;
    void shape(const Look& look, Rect box, Colour colour) override;
    float text(const void* key, const std::string& text, const TextStyle& style, float pixelSize,
               Colour colour, Rect box, bool wrap) override;
    void picture(const std::string& name, Rect box, Colour tint) override;
    void clip(Rect box) override;
    void unclip() override;
};

} // namespace quince::web
