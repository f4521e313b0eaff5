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

void InputField::setText(std::string_view text) {
    std::string clean = utf8::sanitize(text);
    // One line of text: a pasted line break or tab has no place in it.
    std::erase_if(clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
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
