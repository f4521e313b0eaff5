/*
 * Turns each call of the drawing pass into one call of the page's JavaScript, with the colour
 * packed into a single integer. Nothing is kept here between calls, so the order of the calls
 * alone decides what covers what and which clip applies.
 */
#include "frontend/web/canvas.hpp"

#include "frontend/web/bridge.hpp"

namespace quince::web {

using play::packedColour;

void CanvasRenderer::clear(Colour colour) {
    quince_clear(packedColour(colour));
}

void CanvasRenderer::shape(const Look& look, Rect box, Colour tint) {
    const std::uint32_t colour = packedColour(tint);
    switch (look.shape) {
    case Shape::None:
        break;
    case Shape::Rectangle:
        quince_rect(box.x, box.y, box.w, box.h, colour);
        break;
    case Shape::RoundedBox:
        quince_rounded(box.x, box.y, box.w, box.h, look.radius, colour);
        break;
    case Shape::Disc:
        quince_disc(box.x, box.y, box.w, box.h, colour);
        break;
    case Shape::Ring:
        quince_ring(box.x, box.y, box.w, box.h, look.stroke, colour);
        break;
    case Shape::Cross:
        quince_cross(box.x, box.y, box.w, box.h, look.stroke, colour);
        break;
    case Shape::Line:
        // A line's box is its start and its extent, not an area: x 10, y 20, w 30, h 40 runs from
        // (10, 20) to (40, 60).
        quince_line(box.x, box.y, box.x + box.w, box.y + box.h, look.stroke, colour);
        break;
    }
}

// The element's key goes unused, as no text is kept on this side. The width handed back is the
// bridge's own measure, of the widest line when the text wraps.
float CanvasRenderer::text(const void*, const std::string& text, const TextStyle& style,
                           float pixelSize, Colour colour, Rect box, bool wrap) {
    return quince_text(text.c_str(), box.x, box.y, box.w, box.h, pixelSize,
                       static_cast<int>(style.align), style.bold ? 1 : 0,
                       style.vertical == VerticalAlign::Top ? 1 : 0, packedColour(colour),
                       wrap ? 1 : 0);
}

void CanvasRenderer::picture(const std::string& name, Rect box, Colour tint) {
    quince_image(name.c_str(), box.x, box.y, box.w, box.h, packedColour(tint));
}

void CanvasRenderer::clip(Rect box) {
    quince_clip(box.x, box.y, box.w, box.h);
}

void CanvasRenderer::unclip() {
    quince_unclip();
}

} // namespace quince::web
