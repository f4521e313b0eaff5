#pragma once

#include "shell/element.hpp"

#include <cstdint>
#include <string>

namespace quince::claiming {

// Both claiming games number their players 1 and 2.
constexpr std::int32_t otherPlayer(std::int32_t player) {
    return player == 1 ? 2 : 1;
}

// The turn label: the player's number in that player's colour. A value other
// than 1 or 2 is written but leaves the colour as it was.
inline void showTurn(TextLabel& label, std::int32_t player, Colour one, Colour two) {
    label.setText(std::to_string(player));
    if (player == 1)
        label.setColour(one);
    else if (player == 2)
        label.setColour(two);
}

} // namespace quince::claiming
