#pragma once

#include "shell/element.hpp"

#include <cstdint>

namespace quince {

// The play panel `todo` and the information panel `informacion` that most games
// have, with the game's own flag field: 0 while playing, 1 while reading.

// Screen start: play panel shown, information hidden.
void showPlayPanel(DisplayObject* todo, DisplayObject* informacion);

// The `Informacion` operation. A flag other than 0 or 1 leaves all as it is.
void toggleInformation(DisplayObject* todo, DisplayObject* informacion, std::int32_t& flag);

} // namespace quince
