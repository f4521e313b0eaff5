#pragma once

#include "shell/scene.hpp"

#include <memory>

namespace quince {

std::unique_ptr<Scene> makePresoScene(SceneContext& context);
std::unique_ptr<Scene> makeVeintiunoScene(SceneContext& context);
std::unique_ptr<Scene> makeNumero4Scene(SceneContext& context);
std::unique_ptr<Scene> makeMayorMenorScene(SceneContext& context);
std::unique_ptr<Scene> makeMasMenosScene(SceneContext& context);

} // namespace quince
