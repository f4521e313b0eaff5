#pragma once

#include "games/mill/mill_game.hpp"
#include "games/scene_kit.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <memory>
#include <string_view>

namespace quince {

// The screen both mill games share, laid out in `content` (the area below the
// top bar): the turn message, the board with its 24 point buttons, the removal
// prompt, the two win banners, the new-game button inside the play panel, the
// information panel, and the information button outside both panels. The rules
// on the information panel are the same for both games but for `movingRule`.
void layOutMillGame(Scene& scene, DisplayObject& content, MillGame& game,
                    std::string_view movingRule);

// A mill game's scene: `reloadOperation` is the menu operation that loads it.
template <class G>
std::unique_ptr<Scene> makeMillScene(SceneContext& context, std::string_view name,
                                     std::string_view title, std::string_view reloadOperation,
                                     std::string_view movingRule) {
    return kit::makeGameScene<G>(context, name, title, reloadOperation,
                                 [movingRule](Scene& scene, G& game, DisplayObject& content) {
                                     layOutMillGame(scene, content, game, movingRule);
                                 });
}

} // namespace quince
