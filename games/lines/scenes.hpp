/*
 * Declares the builders of three game scenes; the caller owns the scene each returns.
 */
#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context);
std::unique_ptr<Scene> makeTateti5Scene(SceneContext& context);
std::unique_ptr<Scene> makeCuLineaScene(SceneContext& context);

} // namespace quince
