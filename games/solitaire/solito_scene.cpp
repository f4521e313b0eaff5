/*
 * Joins the 33-hole board to the shared peg layout; the name "Solito" also serves as the menu
 * operation that reloads the scene.
 */
#include "games/solitaire/peg_scene.hpp"
#include "games/solitaire/scenes.hpp"
#include "games/solitaire/solito.hpp"

namespace quince {

std::unique_ptr<Scene> makeSolitoScene(SceneContext& context) {
    return makePegScene<Solito>(context, "Solito", "Solitario 33", solitoBoard);
}

} // namespace quince
