#pragma once

#include "shell/theme.hpp"

#include <string_view>

namespace quince::claiming {

// A score card: the side's name in its colour over a big number.
inline TextLabel& addScoreCard(DisplayObject& parent, std::string name, Rect rect,
                               std::string_view caption, Colour captionColour,
                               std::string labelName) {
    auto& card = parent.add<DisplayObject>(
        std::move(name), rect, Look{Shape::RoundedBox, theme::surface, 0, theme::corner});
    theme::addLabel(card, card.name() + "Nombre", {8, 12, rect.w - 16, 40}, caption, 30,
                    captionColour, Align::Centre, true);
    return theme::addLabel(card, std::move(labelName), {0, 56, rect.w, rect.h - 64}, "0", 64,
                           theme::text, Align::Centre, true);
}

} // namespace quince::claiming
