#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

// The scene "Intro": one button for every game and one for the companion app.
std::unique_ptr<Scene> makeMenuScene(SceneContext& context);

} // namespace quince
