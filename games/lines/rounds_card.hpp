#pragma once

#include "games/scene_kit.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace quince::lines {

// A card with a side's name in its colour over the rounds that side has won,
// at `x` on the row of cards at the top of a line game: half the width between
// the margins.
inline TextLabel& addRoundsCard(DisplayObject& parent, std::string name, float x,
                                std::string_view caption, Colour colour, std::string numberName) {
    using theme::margin;
    constexpr float half = (Scene::width - 3 * margin) / 2;
    return kit::addCaptionedNumber(parent, {.name = std::move(name),
                                            .rect = {x, 16, half, 130},
                                            .bands = {10, 0, 50, 4},
                                            .caption = caption,
                                            .captionColour = colour,
                                            .numberName = std::move(numberName)});
}

} // namespace quince::lines
