/*
 * Builds the MolinoOri scene on the shared mill layout, adding its own movement paragraph to the
 * common rules.
 */
#include "games/mill/mill_scene.hpp"
#include "games/mill/molino_ori.hpp"
#include "games/mill/scenes.hpp"

namespace quince {

std::unique_ptr<Scene> makeMolinoOriScene(SceneContext& context) {
    // The 3 in this text has to agree with fichasParaVolar in molino_ori.cpp.
    return makeMillScene<MolinoOri>(
        context, "MolinoOri", "Molino", "Molino",
        "Mover: toca una ficha tuya y luego un punto libre vecino, unido a ella por una "
        "l\u00ednea. Quien tiene solo 3 fichas puede volar a cualquier punto libre. Si un "
        "jugador no puede mover ninguna ficha, toca \u00abReiniciar\u00bb.");
}

} // namespace quince
