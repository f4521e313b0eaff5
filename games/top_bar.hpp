#pragma once

// The top bar of every game screen, which the play layer also makes room in.

#include "games/cambio_escena.hpp"
#include "shell/theme.hpp"

#include <string_view>

namespace quince::theme {

// The background and the top bar of a game screen: the way back to the menu on
// the left, the title, and a new-game button that loads the scene afresh through
// the menu operation `newGameOperation`. Gives the area below the bar.
DisplayObject& addGameFrame(Scene& scene, CambioEscena& cambio, std::string_view title,
                            std::string_view newGameOperation);

// Makes room in a game's top bar for controls that are not the game's own
// (a hint, undo and redo), `width` wide, and gives the empty group to put
// them in, barKey high; null in a scene without the top bar. Each control is
// theme::toolWidth wide. The bar then has two rows: the title alone across
// the top, and under it the way back, a free stretch (freeBarSpace), the
// tools and "Nueva".
DisplayObject* addTools(Scene& scene, float width);

// The stretch of the bar's lower row between the way back and the tools,
// once addTools has made it: room for one more control of the play layer's
// own, barKey high. Empty where there is no such row.
Rect freeBarSpace(const Scene& scene);

} // namespace quince::theme
