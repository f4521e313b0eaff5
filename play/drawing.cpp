#include "play/drawing.hpp"

#include "shell/theme.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace quince::play {

std::uint32_t packedColour(Colour c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

namespace {

Colour unpacked(std::uint32_t c) {
    return Colour::bytes(static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                         static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c));
}

class Frame {
public:
    Frame(Canvas& canvas, Viewport view, const Overlay& overlay)
        : canvas_(canvas), view_(view), overlay_(overlay) {}

    void draw(const Scene& scene) {
        // The bars around the design take the colour of the scene's background.
        const Look& background = scene.root().look;
        canvas_.clear(unpacked(packedColour(background.colour) | 0xFF));
        // A plain opaque background has just been painted by the clear.
        const bool painted = background.shape == Shape::Rectangle && background.colour.a >= 1;
        element(scene.root(), !painted);
        if (overlay_.winning.size() >= 2)
            strike(*overlay_.winning.front(), *overlay_.winning.back());
        if (overlay_.lastMove)
            ring(*overlay_.lastMove, theme::win);
        if (overlay_.hinted && overlay_.hintPulse)
            ring(*overlay_.hinted, theme::text);
        if (overlay_.ringed)
            ring(*overlay_.ringed, theme::accent);
    }

private:
    void element(const DisplayObject& e, bool withLook) {
        if (!e.shown())
            return;
        const Rect box = view_.toPixels(e.bounds());
        switch (e.kind()) {
        case ElementKind::Display:
            if (withLook)
                look(e, false);
            break;
        case ElementKind::Button: {
            const auto& button = static_cast<const Button&>(e);
            look(button, overlay_.held == &button, overlay_.hovered == &button);
            if (!button.caption.empty())
                text(&button, button.caption, button.captionStyle, button.captionColour, box, true);
            break;
        }
        case ElementKind::Text: {
            const auto& label = static_cast<const TextLabel&>(e);
            text(&label, label.text(), label.style, label.colour(), box, true);
            break;
        }
        case ElementKind::Image: {
            const auto& image = static_cast<const ImageElement&>(e);
            if ((packedColour(image.colour()) & 0xFF) != 0)
                canvas_.picture(image.picture, box, image.colour());
            break;
        }
        case ElementKind::Input: {
            const auto& field = static_cast<const InputField&>(e);
            look(field, false);
            const float pad = 20 * view_.scale;
            const Rect inner{box.x + pad, box.y, box.w - 2 * pad, box.h};
            TextStyle style = field.style;
            style.align = Align::Left;
            // A long entry is cut at the field's edge rather than spilling out of it.
            canvas_.clip(
                {std::trunc(box.x), std::trunc(box.y), std::trunc(box.w), std::trunc(box.h)});
            const float width = text(&field, field.text(), style, field.textColour, inner, false);
            if (overlay_.typing == &field && overlay_.caretOn) {
                const float h = style.size * view_.scale;
                canvas_.shape({.shape = Shape::Rectangle},
                              {inner.x + width + 2, box.y + (box.h - h) / 2, 3 * view_.scale, h},
                              field.textColour);
            }
            canvas_.unclip();
            break;
        }
        }
        for (const auto& child : e.children())
            element(*child, true);
    }

    void look(const DisplayObject& e, bool held, bool hovered = false) {
        const Look& look = e.look;
        const Rect box = view_.toPixels(e.bounds());
        if (look.shape == Shape::None) {
            // A bare touch area still answers the finger, and a mouse over it.
            if (held || hovered)
                canvas_.shape({.shape = Shape::RoundedBox, .radius = 16 * view_.scale}, box,
                              Colour::bytes(255, 255, 255, held ? 40 : 20));
            return;
        }
        std::uint32_t colour = packedColour(look.colour);
        if (held) {
            const auto darker = [&](int shift) {
                return ((colour >> shift & 0xFF) * 3 / 4) << shift;
            };
            colour = darker(24) | darker(16) | darker(8) | (colour & 0xFF);
        } else if (hovered) {
            // An eighth of the way to white: seen, and no mistaking it for held.
            const auto lighter = [&](int shift) {
                const std::uint32_t c = colour >> shift & 0xFF;
                return (c + (255 - c) / 8) << shift;
            };
            colour = lighter(24) | lighter(16) | lighter(8) | (colour & 0xFF);
        }
        if ((colour & 0xFF) == 0)
            return;
        const Look inPixels{.shape = look.shape,
                            .colour = look.colour,
                            .stroke = std::max(1.0f, look.stroke * view_.scale),
                            .radius = look.radius * view_.scale};
        canvas_.shape(inPixels, box, unpacked(colour));
    }

    float text(const void* key, const std::string& text, const TextStyle& style, Colour colour,
               Rect box, bool wrap) {
        if (text.empty())
            return 0;
        // Whole pixel sizes, as fonts are opened.
        const float pixelSize = static_cast<float>(std::lround(style.size * view_.scale));
        if (pixelSize < 1)
            return 0;
        return canvas_.text(key, text, style, pixelSize, colour, box, wrap);
    }

    // The winning line struck through from the middle of its first mark to
    // the middle of its last, white over a dark edge so that it shows on any
    // piece.
    void strike(const DisplayObject& first, const DisplayObject& last) {
        const Rect a = view_.toPixels(first.bounds()), b = view_.toPixels(last.bounds());
        const Point from{a.x + a.w / 2, a.y + a.h / 2}, to{b.x + b.w / 2, b.y + b.h / 2};
        const Rect along{from.x, from.y, to.x - from.x, to.y - from.y};
        canvas_.shape({.shape = Shape::Line, .stroke = std::max(3.0f, 22 * view_.scale)}, along,
                      theme::background);
        canvas_.shape({.shape = Shape::Line, .stroke = std::max(2.0f, 12 * view_.scale)}, along,
                      theme::text);
    }

    // A frame just outside the element, over everything, so that nothing on
    // the board can hide it.
    void ring(const DisplayObject& e, Colour colour) {
        const Rect b = view_.toPixels(e.bounds());
        const float t = std::max(2.0f, 6 * view_.scale), gap = std::max(1.0f, 2 * view_.scale);
        const Rect o{b.x - gap - t, b.y - gap - t, b.w + 2 * (gap + t), b.h + 2 * (gap + t)};
        const Look bar{.shape = Shape::Rectangle};
        canvas_.shape(bar, {o.x, o.y, o.w, t}, colour);
        canvas_.shape(bar, {o.x, o.y + o.h - t, o.w, t}, colour);
        canvas_.shape(bar, {o.x, o.y + t, t, o.h - 2 * t}, colour);
        canvas_.shape(bar, {o.x + o.w - t, o.y + t, t, o.h - 2 * t}, colour);
    }

    Canvas& canvas_;
    Viewport view_;
    const Overlay& overlay_;
};

} // namespace

void drawFrame(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
               Canvas& canvas) {
    Frame(canvas, Viewport::fit(outputWidth, outputHeight), overlay).draw(scene);
}

std::uint64_t frameSignature(const Scene& scene, int outputWidth, int outputHeight,
                             const Overlay& overlay) {
    // FNV-1a over what drawing reads: visibility, texts (by revision), colours.
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    mix(scene.serial());
    mix(static_cast<std::uint64_t>(outputWidth) << 32 | static_cast<std::uint32_t>(outputHeight));
    mix(reinterpret_cast<std::uintptr_t>(overlay.held));
    mix(reinterpret_cast<std::uintptr_t>(overlay.hovered) * 31);
    mix(reinterpret_cast<std::uintptr_t>(overlay.ringed));
    mix(reinterpret_cast<std::uintptr_t>(overlay.lastMove));
    // A caret or a beat shows only on its field or its hint: mixed alone they
    // would tell apart frames that look the same, and wake the front end for
    // them every beat.
    mix(reinterpret_cast<std::uintptr_t>(overlay.hinted) + (overlay.hinted && overlay.hintPulse));
    mix(reinterpret_cast<std::uintptr_t>(overlay.typing) + (overlay.typing && overlay.caretOn));
    for (const DisplayObject* mark : overlay.winning)
        mix(reinterpret_cast<std::uintptr_t>(mark));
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
            mix(packedColour(static_cast<const ImageElement&>(e).colour()));
            break;
        case ElementKind::Button: {
            // The play layer dims its own keys by colour alone, and says by
            // their captions what they set (who plays, the sound) and that
            // the computer is thinking.
            const auto& button = static_cast<const Button&>(e);
            mix(packedColour(button.look.colour));
            mix(packedColour(button.captionColour));
            mix(std::hash<std::string_view>{}(button.caption));
            break;
        }
        case ElementKind::Display:
            break;
        }
    });
    return hash;
}

bool FrameGate::due(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
                    bool force) {
    const std::uint64_t look = frameSignature(scene, outputWidth, outputHeight, overlay);
    if (any_ && look == shown_ && !force)
        return false;
    shown_ = look;
    any_ = true;
    return true;
}

} // namespace quince::play
