/*
 * Builds the Molino scene on the shared mill layout, with its own movement paragraph.
 */
#include "games/mill/mill_scene.hpp"
#include "games/mill/molino.hpp"
#include "games/mill/scenes.hpp"

namespace quince {

std::unique_ptr<Scene> makeMolinoScene(SceneContext& context) {
    // The scene is named Molino, but the menu operation `Molino` loads the classic game.
    return makeMillScene<Molino>(
        context, "Molino", "Molino volador", "MolinoVolador",
        "Mover: toca una ficha tuya y luego cualquier punto libre del tablero: aqu\u00ed todas "
        "las fichas vuelan, tengas las que tengas.");
}

} // namespace quince
