/*
 * Builds each claiming game's scene from a shared context; the caller owns the result.
 */
#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makeReversiScene(SceneContext& context);
std::unique_ptr<Scene> makePapaScene(SceneContext& context);

} // namespace quince
