#include "play/drawing.hpp"

#include "shell/theme.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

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

// Which part of a frame is drawn: all of it; only what goes into a still
// layer's picture; or, over that picture, the rest.
enum class Pass { All, Still, Over };

class Frame {
public:
    Frame(Canvas& canvas, Viewport view, const Overlay& overlay, Pass pass = Pass::All,
          const StillLayer* layer = nullptr)
        : canvas_(canvas), view_(view), overlay_(overlay), pass_(pass), layer_(layer) {}

    void draw(const Scene& scene) {
        // The bars around the design take the colour of the scene's background.
        const Look& background = scene.root().look;
        if (pass_ == Pass::Over)
            canvas_.showLayer();
        else
            canvas_.clear(unpacked(packedColour(background.colour) | 0xFF));
        // A plain opaque background has just been painted by the clear.
        const bool painted = background.shape == Shape::Rectangle && background.colour.a >= 1;
        element(scene.root(), !painted);
        // The play layer's marks change with every frame: always over the picture.
        if (pass_ == Pass::Still)
            return;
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
        if (pass_ == Pass::All || (pass_ == Pass::Still) == layer_->holds(e))
            own(e, withLook);
        for (const auto& child : e.children())
            element(*child, true);
    }

    void own(const DisplayObject& e, bool withLook) {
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
    Pass pass_;
    const StillLayer* layer_;
};

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 1099511628211ULL;
}

std::uint64_t bitsOf(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::uint64_t styleOf(const TextStyle& style) {
    return bitsOf(style.size) << 8 | static_cast<std::uint64_t>(style.align) << 4 |
           static_cast<std::uint64_t>(style.vertical) << 1 | (style.bold ? 1 : 0);
}

// Everything about an element's own part of a frame, but where it lies: whether
// it is shown and seen, its look, its text (by revision) and, for a key, its caption
// and whether it is held or under the mouse. The play layer dims its own
// keys by colour alone, and says by their captions what they set (who plays,
// the sound) and that the computer is thinking.
std::uint64_t lookOf(const DisplayObject& e, const Overlay& overlay) {
    std::uint64_t hash = 1469598103934665603ULL;
    hash = mixed(hash, static_cast<std::uint64_t>(e.kind()) << 2 | (e.shown() ? 2 : 0) |
                           (e.visible() ? 1 : 0));
    hash =
        mixed(hash, static_cast<std::uint64_t>(e.look.shape) << 32 | packedColour(e.look.colour));
    hash = mixed(hash, bitsOf(e.look.stroke) << 32 | bitsOf(e.look.radius));
    switch (e.kind()) {
    case ElementKind::Button: {
        const auto& b = static_cast<const Button&>(e);
        hash = mixed(hash, std::hash<std::string_view>{}(b.caption));
        hash = mixed(hash, packedColour(b.captionColour));
        hash = mixed(hash, styleOf(b.captionStyle));
        hash = mixed(hash, (overlay.held == &b ? 1 : 0) | (overlay.hovered == &b ? 2 : 0));
        break;
    }
    case ElementKind::Text: {
        const auto& t = static_cast<const TextLabel&>(e);
        hash = mixed(hash, t.revision());
        hash = mixed(hash, styleOf(t.style));
        break;
    }
    case ElementKind::Image: {
        const auto& image = static_cast<const ImageElement&>(e);
        hash = mixed(hash, std::hash<std::string_view>{}(image.picture));
        hash = mixed(hash, packedColour(image.colour()));
        break;
    }
    case ElementKind::Input:
        hash = mixed(hash, static_cast<const InputField&>(e).revision());
        break;
    case ElementKind::Display:
        break;
    }
    return hash;
}

// Where an element's drawing may reach, in pixels: a line's stroke past its
// ends, and a pixel of soft edge all round.
Rect reachOf(const DisplayObject& e, Viewport view) {
    const Rect r = view.toPixels(e.bounds());
    const float pad = 1 + (e.look.shape == Shape::Line ? e.look.stroke * view.scale / 2 : 0);
    return {std::min(r.x, r.x + r.w) - pad, std::min(r.y, r.y + r.h) - pad, std::abs(r.w) + 2 * pad,
            std::abs(r.h) + 2 * pad};
}

bool overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

bool StillLayer::follow(const Scene& scene, int outputWidth, int outputHeight,
                        const Overlay& overlay) {
    if (refused_)
        return false;
    const bool fresh =
        scene.serial() != serial_ || outputWidth != width_ || outputHeight != height_;
    if (fresh) {
        serial_ = scene.serial();
        width_ = outputWidth;
        height_ = outputHeight;
        frame_ = 0;
        seen_.clear();
        still_.clear();
        made_ = false;
    }
    ++frame_;
    const Viewport view = Viewport::fit(outputWidth, outputHeight);
    bool remake = !made_;
    std::size_t count = 0;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        ++count;
        const std::uint64_t look = lookOf(e, overlay);
        const Rect reach = reachOf(e, view);
        const auto [it, added] = seen_.try_emplace(&e, Seen{look, reach, fresh ? 0 : frame_});
        Seen& seen = it->second;
        if (added) {
            // Something new in a scene already on show has appeared.
            remake = remake || !fresh;
            return;
        }
        const bool moved = std::memcmp(&seen.reach, &reach, sizeof reach) != 0;
        if (seen.look != look || moved) {
            // Something in the picture has changed, or something over it has moved.
            remake = remake || still_.contains(&e) || !changing(seen) || moved;
            seen = {look, reach, frame_};
        } else if (seen.changedAt != 0 && !changing(seen)) {
            seen.changedAt = 0; // settled: back into the picture
            remake = true;
        }
    });
    if (count < seen_.size()) {
        // Something has left the scene, perhaps from the picture: this frame
        // is drawn whole, and the next begins afresh.
        serial_ = 0;
        still_.clear();
        made_ = false;
        return true;
    }
    // A scene's first frame may be its only one (a menu looked at and left):
    // it is drawn whole, and the picture made from the second on.
    if (!remake || frame_ == 1)
        return false;
    // The picture holds what is on show and has not changed of late, where
    // nothing drawn before it that is not in the picture reaches it: a hidden
    // thing that changes may show again, and is kept clear of too.
    still_.clear();
    std::vector<Rect> over;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        const Seen& seen = seen_.at(&e);
        const bool visible = e.visible();
        const bool steady = !changing(seen) && e.kind() != ElementKind::Input;
        if (visible && steady &&
            std::none_of(over.begin(), over.end(), [&](Rect r) { return overlap(r, seen.reach); }))
            still_.insert(&e);
        else if (visible || !steady)
            over.push_back(seen.reach);
    });
    // With the background itself changing, there is nothing to draw over.
    if (!still_.contains(&scene.root()))
        still_.clear();
    made_ = false;
    return true;
}

void drawFrame(const Scene& scene, int outputWidth, int outputHeight, const Overlay& overlay,
               Canvas& canvas, StillLayer* layer) {
    const Viewport view = Viewport::fit(outputWidth, outputHeight);
    if (layer && layer->follow(scene, outputWidth, outputHeight, overlay) && layer->worthMaking()) {
        if (canvas.beginLayer()) {
            Frame(canvas, view, overlay, Pass::Still, layer).draw(scene);
            canvas.endLayer();
            layer->made();
        } else {
            layer->refused(); // a canvas that cannot keep one is not asked again
        }
    }
    if (layer && layer->ready())
        Frame(canvas, view, overlay, Pass::Over, layer).draw(scene);
    else
        Frame(canvas, view, overlay).draw(scene);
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
    // Each element as the drawing pass sees it: the one account of that, also
    // the still picture's.
    forEachElement(scene.root(), [&](const DisplayObject& e) { mix(lookOf(e, overlay)); });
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
