#pragma once

#include "shell/colour.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quince {

// Design units: the screen is 720 x 1280 of them, whatever the window.
struct Point {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool contains(Point p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
};

// How the front end draws an element. A line runs from the rectangle's top-left
// corner to its bottom-right one; a disc, ring or cross fills the rectangle.
enum class Shape { None, Rectangle, RoundedBox, Disc, Ring, Cross, Line };

struct Look {
    Shape shape = Shape::None;
    Colour colour{};
    float stroke = 0; // ring, cross and line thickness
    float radius = 0; // corner radius of a rounded box
};

enum class ElementKind { Display, Text, Image, Input, Button };
enum class Align { Left, Centre, Right };
enum class VerticalAlign { Middle, Top };

struct TextStyle {
    float size = 40; // design units, cap to baseline and descent included
    Align align = Align::Centre;
    bool bold = false;
    VerticalAlign vertical = VerticalAlign::Middle;
};

// Every element of a scene. A parent owns its children; an element is visible
// when it and every ancestor are shown. Its rectangle is relative to its parent.
class DisplayObject {
public:
    DisplayObject(std::string name, Rect rect, Look look = {})
        : rect(rect), look(look), name_(std::move(name)) {}
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject() = default;

    virtual ElementKind kind() const { return ElementKind::Display; }

    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }
    bool visible() const;

    const std::string& name() const { return name_; }
    DisplayObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

    // Where the element lies on the screen, in design units.
    Rect bounds() const;

    template <class T, class... Args> T& add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        child->parent_ = this;
        T& ref = *child;
        children_.push_back(std::move(child));
        return ref;
    }

    // Where and how the element is drawn: the scene's to set while it builds
    // its tree, fixed after that (a game only shows, hides, writes and colours).
    Rect rect;
    Look look;

private:
    std::string name_;
    DisplayObject* parent_ = nullptr;
    std::vector<std::unique_ptr<DisplayObject>> children_;
    bool shown_ = true;
};

class TextLabel : public DisplayObject {
public:
    TextLabel(std::string name, Rect rect, std::string_view text, TextStyle style, Colour colour)
        : DisplayObject(std::move(name), rect), style(style), colour_(colour) {
        setText(text);
    }
    ElementKind kind() const override { return ElementKind::Text; }

    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    void setColour(Colour colour);
    Colour colour() const { return colour_; }

    // Goes up whenever text or colour changes, so that a renderer can keep
    // its rasterised text until then.
    std::uint64_t revision() const { return revision_; }

    TextStyle style;

private:
    std::string text_;
    Colour colour_;
    std::uint64_t revision_ = 0;
};

// A picture from the assets, tinted by its colour; alpha 0 hides it.
class ImageElement : public DisplayObject {
public:
    ImageElement(std::string name, Rect rect, std::string picture, Colour colour)
        : DisplayObject(std::move(name), rect), picture(std::move(picture)), colour_(colour) {}
    ElementKind kind() const override { return ElementKind::Image; }

    void setColour(Colour colour) { colour_ = colour; }
    Colour colour() const { return colour_; }

    std::string picture;

private:
    Colour colour_;
};

// One line of text entry. Whatever arrives is kept as well-formed UTF-8 without
// control characters, line separators or bidirectional controls, cut to
// `maxLength` of the characters kept (code points; 0 means no limit).
class InputField : public DisplayObject {
public:
    InputField(std::string name, Rect rect, TextStyle style, Colour textColour, Look look)
        : DisplayObject(std::move(name), rect, look), style(style), textColour(textColour) {}
    ElementKind kind() const override { return ElementKind::Input; }

    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    void type(std::string_view typed) { setText(text_ + std::string(typed)); }
    void backspace();

    std::uint64_t revision() const { return revision_; }

    TextStyle style;
    Colour textColour;
    std::size_t maxLength = 0;
    std::string submitOperation; // pressed on Enter, if any
    // What the game asks for is digits: a phone may offer its number pad,
    // and any text is still taken.
    bool digits = false;

private:
    std::string text_;
    std::uint64_t revision_ = 0;
};

// A pressable area bound to one parameterless operation, named as the game names it.
class Button : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
    ElementKind kind() const override { return ElementKind::Button; }

    Button& bind(std::string operation, std::function<void()> action) {
        operation_ = std::move(operation);
        action_ = std::move(action);
        return *this;
    }
    const std::string& operation() const { return operation_; }
    // What a press does, for whoever binds the button anew around it.
    const std::function<void()>& action() const { return action_; }
    void activate() const {
        if (action_)
            action_();
    }

    std::string caption;
    TextStyle captionStyle;
    Colour captionColour = colours::white;

private:
    std::string operation_;
    std::function<void()> action_;
};

} // namespace quince
