/*
 * Declares the factories that each build one puzzle scene and pass its ownership to the caller.
 */
#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makeSolitoScene(SceneContext& context);
std::unique_ptr<Scene> makeUnoSoloScene(SceneContext& context);
std::unique_ptr<Scene> makeLucesScene(SceneContext& context);

} // namespace quince
