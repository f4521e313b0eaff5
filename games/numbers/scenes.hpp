#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makePresoScene(SceneContext& context);
std::unique_ptr<Scene> makeVeintiunoScene(SceneContext& context);

} // namespace quince
