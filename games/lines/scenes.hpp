#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context);

} // namespace quince
