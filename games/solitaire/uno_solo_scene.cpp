/*
 * Joins the 45-hole board to the shared peg layout; the name "UnoSolo" also serves as the menu
 * operation that reloads the scene.
 */
#include "games/solitaire/peg_scene.hpp"
#include "games/solitaire/scenes.hpp"
#include "games/solitaire/uno_solo.hpp"

namespace quince {

std::unique_ptr<Scene> makeUnoSoloScene(SceneContext& context) {
    return makePegScene<UnoSolo>(context, "UnoSolo", "Solitario 45", unoSoloBoard);
}

} // namespace quince
