/*
 * Builds the three by three game's scene by passing its cell size, gap and winner field to
 * makeMarksScene.
 */
#include "games/lines/marks_scene.hpp"
#include "games/lines/scenes.hpp"
#include "games/lines/tateti.hpp"

namespace quince {

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context) {
    return makeMarksScene<Tateti>(context, "Tateti", "Tatet\u00ed", 200, 16, &Tateti::Ganaste,
                                  marksRules("tres"));
}

} // namespace quince
