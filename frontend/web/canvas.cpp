#include "frontend/web/canvas.hpp"

#include "frontend/web/bridge.hpp"
#include "shell/theme.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace quince::web {

std::uint32_t packed(Colour c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

std::uint64_t CanvasRenderer::signature(const Scene& scene, int outputWidth, int outputHeight,
                                        const play::Overlay& overlay) {
    // FNV-1a over what drawing reads: visibility, texts (by revision), colours.
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    mix(scene.serial());
    mix(static_cast<std::uint64_t>(outputWidth) << 32 | static_cast<std::uint32_t>(outputHeight));
    mix(reinterpret_cast<std::uintptr_t>(overlay.held));
    mix(reinterpret_cast<std::uintptr_t>(overlay.ringed));
    mix(reinterpret_cast<std::uintptr_t>(overlay.lastMove));
    mix(reinterpret_cast<std::uintptr_t>(overlay.hinted) + overlay.hintPulse);
    mix(reinterpret_cast<std::uintptr_t>(overlay.typing) + overlay.caretOn);
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        mix(e.shown());
        switch (e.kind()) {
        case ElementKind::Text:
            mix(static_cast<const TextLabel&>(e).revision());
            break;
        case ElementKind::Input:
            mix(static_cast<const InputField&>(e).revision());
            break;
        case ElementKind::Image:
            mix(packed(static_cast<const ImageElement&>(e).colour()));
            break;
        case ElementKind::Button: {
            // The play layer dims its own controls by colour alone.
            const auto& button = static_cast<const Button&>(e);
            mix(packed(button.look.colour));
            mix(packed(button.captionColour));
            // The play layer's keys say what they set (who plays, the sound)
            // and that the computer is thinking by their caption.
            mix(std::hash<std::string_view>{}(button.caption));
            break;
        }
        case ElementKind::Display:
            break;
        }
    });
    return hash;
}

void CanvasRenderer::draw(const Scene& scene, int outputWidth, int outputHeight,
                          const play::Overlay& overlay) {
    view_ = play::Viewport::fit(outputWidth, outputHeight);
    // The bars around the design take the colour of the scene's background.
    const Look& background = scene.root().look;
    quince_clear(packed(background.colour) | 0xFF);
    // A plain opaque background has just been painted by the clear.
    const bool painted = background.shape == Shape::Rectangle && background.colour.a >= 1;
    drawElement(scene.root(), overlay, !painted);
    if (overlay.lastMove)
        drawRing(*overlay.lastMove, theme::win);
    if (overlay.hinted && overlay.hintPulse)
        drawRing(*overlay.hinted, theme::text);
    if (overlay.ringed)
        drawRing(*overlay.ringed, theme::accent);
}

// The keyboard's focus, the computer's last press or a hint: a frame just
// outside the element, over everything, so that nothing on the board hides it.
void CanvasRenderer::drawRing(const DisplayObject& element, Colour colour) {
    const Rect b = view_.toPixels(element.bounds());
    const float t = std::max(2.0f, 6 * view_.scale), gap = std::max(1.0f, 2 * view_.scale);
    const Rect o{b.x - gap - t, b.y - gap - t, b.w + 2 * (gap + t), b.h + 2 * (gap + t)};
    const std::uint32_t c = packed(colour);
    quince_rect(o.x, o.y, o.w, t, c);
    quince_rect(o.x, o.y + o.h - t, o.w, t, c);
    quince_rect(o.x, o.y + t, t, o.h - 2 * t, c);
    quince_rect(o.x + o.w - t, o.y + t, t, o.h - 2 * t, c);
}

void CanvasRenderer::drawElement(const DisplayObject& element, const play::Overlay& overlay,
                                 bool withLook) {
    if (!element.shown())
        return;
    const Rect box = view_.toPixels(element.bounds());
    switch (element.kind()) {
    case ElementKind::Display:
        if (withLook)
            drawLook(element, false);
        break;
    case ElementKind::Button: {
        const auto& button = static_cast<const Button&>(element);
        drawLook(button, overlay.held == &button);
        if (!button.caption.empty())
            drawText(button.caption, button.captionStyle, button.captionColour, box, true);
        break;
    }
    case ElementKind::Text: {
        const auto& label = static_cast<const TextLabel&>(element);
        drawText(label.text(), label.style, label.colour(), box, true);
        break;
    }
    case ElementKind::Image: {
        const auto& image = static_cast<const ImageElement&>(element);
        const std::uint32_t tint = packed(image.colour());
        if ((tint & 0xFF) != 0)
            quince_image(image.picture.c_str(), box.x, box.y, box.w, box.h, tint);
        break;
    }
    case ElementKind::Input: {
        const auto& field = static_cast<const InputField&>(element);
        drawLook(field, false);
        const float pad = 20 * view_.scale;
        const Rect inner{box.x + pad, box.y, box.w - 2 * pad, box.h};
        TextStyle style = field.style;
        style.align = Align::Left;
        // A long entry is cut at the field's edge rather than spilling out of it.
        quince_clip(std::trunc(box.x), std::trunc(box.y), std::trunc(box.w), std::trunc(box.h));
        const float width = drawText(field.text(), style, field.textColour, inner, false);
        if (overlay.typing == &field && overlay.caretOn) {
            const float h = style.size * view_.scale;
            quince_rect(inner.x + width + 2, box.y + (box.h - h) / 2, 3 * view_.scale, h,
                        packed(field.textColour));
        }
        quince_unclip();
        break;
    }
    }
    for (const auto& child : element.children())
        drawElement(*child, overlay, true);
}

void CanvasRenderer::drawLook(const DisplayObject& element, bool held) {
    const Look& look = element.look;
    const Rect box = view_.toPixels(element.bounds());
    if (look.shape == Shape::None) {
        // A bare touch area still answers the finger.
        if (held)
            quince_rounded(box.x, box.y, box.w, box.h, 16 * view_.scale, 0xFFFFFF28);
        return;
    }
    std::uint32_t colour = packed(look.colour);
    if (held) {
        const auto darker = [&](int shift) { return ((colour >> shift & 0xFF) * 3 / 4) << shift; };
        colour = darker(24) | darker(16) | darker(8) | (colour & 0xFF);
    }
    if ((colour & 0xFF) == 0)
        return;
    const float stroke = std::max(1.0f, look.stroke * view_.scale);
    switch (look.shape) {
    case Shape::None:
        break;
    case Shape::Rectangle:
        quince_rect(box.x, box.y, box.w, box.h, colour);
        break;
    case Shape::RoundedBox:
        quince_rounded(box.x, box.y, box.w, box.h, look.radius * view_.scale, colour);
        break;
    case Shape::Disc:
        quince_disc(box.x, box.y, box.w, box.h, colour);
        break;
    case Shape::Ring:
        quince_ring(box.x, box.y, box.w, box.h, stroke, colour);
        break;
    case Shape::Cross:
        quince_cross(box.x, box.y, box.w, box.h, stroke, colour);
        break;
    case Shape::Line:
        quince_line(box.x, box.y, box.x + box.w, box.y + box.h, stroke, colour);
        break;
    }
}

float CanvasRenderer::drawText(const std::string& text, const TextStyle& style, Colour colour,
                               Rect box, bool wrap) {
    if (text.empty())
        return 0;
    // Whole pixel sizes and wrap widths, as the app opens its fonts and wraps.
    const float pixelSize = static_cast<float>(std::lround(style.size * view_.scale));
    if (pixelSize < 1)
        return 0;
    return quince_text(text.c_str(), box.x, box.y, box.w, box.h, pixelSize,
                       static_cast<int>(style.align), style.bold ? 1 : 0,
                       style.vertical == VerticalAlign::Top ? 1 : 0, packed(colour), wrap ? 1 : 0);
}

} // namespace quince::web
