#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

// The classic mill game, entered from the menu through `Molino`.
std::unique_ptr<Scene> makeMolinoOriScene(SceneContext& context);
// The free-moving mill game, entered from the menu through `MolinoVolador`.
std::unique_ptr<Scene> makeMolinoScene(SceneContext& context);

} // namespace quince
