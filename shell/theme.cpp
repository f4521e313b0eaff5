/*
 * Builds the shared pieces of a screen from the theme's colours and sizes: buttons, labels, and
 * rounded boxes with labels inside. Each function adds its element to the given parent and returns
 * a reference for further styling or binding; banners and panels get their text through addLabel.
 */
#include "shell/theme.hpp"

#include "shell/utf8.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quince::theme {

Button& addButton(DisplayObject& parent, std::string name, Rect rect, std::string caption,
                  ButtonKind kind) {
    Look look{Shape::RoundedBox, surfaceRaised, 0, corner};
    Colour captionColour = text;
    if (kind == ButtonKind::Primary) {
        look.colour = accent;
        captionColour = textOnAccent;
    }
    auto& button = parent.add<Button>(std::move(name), rect, look);
    button.caption = std::move(caption);
    button.captionStyle = {34, Align::Centre, true};
    button.captionColour = captionColour;
    return button;
}

TextLabel& addLabel(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                    float size, Colour colour, Align align, bool bold) {
    return parent.add<TextLabel>(std::move(name), rect, text, TextStyle{size, align, bold}, colour);
}

DisplayObject& addBanner(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                         Colour colour) {
    auto& banner = parent.add<DisplayObject>(std::move(name), rect,
                                             Look{Shape::RoundedBox, colour, 0, corner});
    // The name was moved into the banner, so it is read back from there. The text is dark whatever
    // colour the caller gives, so the fill should be light.
    addLabel(banner, banner.name() + "Texto", {0, 0, rect.w, rect.h}, text, 44, textOnAccent,
             Align::Centre, true);
    return banner;
}

DisplayObject& addInformationPanel(DisplayObject& parent, std::string name, Rect rect,
                                   std::string_view heading, std::string_view body) {
    auto& panel = parent.add<DisplayObject>(std::move(name), rect,
                                            Look{Shape::RoundedBox, surface, 0, corner});
    addLabel(panel, panel.name() + "Titulo", {margin, margin, rect.w - 2 * margin, 60}, heading, 44,
             accent, Align::Left, true);
    // The body starts 20 below the heading's box and ends one margin above the panel's edge: in a
    // panel 600 high it runs from 112 to 568.
    addLabel(panel, panel.name() + "Texto",
             {margin, margin + 80, rect.w - 2 * margin, rect.h - 2 * margin - 80}, body, 32, text,
             Align::Left)
        .style.vertical = VerticalAlign::Top;
    return panel;
}

} // namespace quince::theme
