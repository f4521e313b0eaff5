#include "shell/element.hpp"

#include "shell/utf8.hpp"

#include <string>

namespace quince {

bool DisplayObject::visible() const {
    for (const DisplayObject* e = this; e; e = e->parent_) {
        if (!e->shown_)
            return false;
    }
    return true;
}

Rect DisplayObject::bounds() const {
    Rect r = rect;
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        r.x += p->rect.x;
        r.y += p->rect.y;
    }
    return r;
}

void TextLabel::setText(std::string_view text) {
    // Frames rewrite labels every time; only a real change costs anything.
    if (text == text_)
        return;
    // Text that needed mending compares unequal to what it became; compare
    // the mended form before calling it a change.
    std::string clean = utf8::sanitize(text);
    if (clean == text_)
        return;
    text_ = std::move(clean);
    ++revision_;
}

void TextLabel::setColour(Colour colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    ++revision_;
}

namespace {

// One line of text: a pasted line break or tab has no place in it, nor do the
// C1 controls (NEL among them) or the line and paragraph separators. The
// bidirectional marks, embeddings, overrides and isolates would let a field
// show its characters in another order than the game reads them.
bool fitsOneLine(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool separator = c == 0x2028 || c == 0x2029;
    const bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                      (c >= 0x2066 && c <= 0x2069);
    return !control && !separator && !bidi;
}

} // namespace

void InputField::setText(std::string_view text) {
    std::string clean = utf8::keepIf(utf8::sanitize(text), fitsOneLine);
    if (maxLength > 0)
        clean = std::string(utf8::prefix(clean, maxLength));
    if (clean == text_)
        return;
    text_ = std::move(clean);
    ++revision_;
}

void InputField::backspace() {
    setText(utf8::dropLast(text_));
}

} // namespace quince
