#pragma once

#include "games/scene_kit.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace quince::claiming {

// The cards of both claiming games: the caption a little in from the sides,
// the number as tall as the card allows.
inline constexpr kit::CardBands cardBands{12, 8, 56, 8};

// A score card: the side's name in its colour over a big number.
inline TextLabel& addScoreCard(DisplayObject& parent, std::string name, Rect rect,
                               std::string_view caption, Colour captionColour,
                               std::string labelName) {
    return kit::addCaptionedNumber(parent, {.name = std::move(name),
                                            .rect = rect,
                                            .bands = cardBands,
                                            .caption = caption,
                                            .captionColour = captionColour,
                                            .numberName = std::move(labelName)});
}

} // namespace quince::claiming
