#pragma once

#include "shell/scene.hpp"

#include <memory>
#include <string_view>

namespace quince {

// The scene "Marcas": the player's records of every game, reached from the
// menu. The scene is a frame (the way back, the title, the list's place and
// the key that clears them); what the list says and what clearing does are
// the play layer's, which keeps the records.
std::unique_ptr<Scene> makeMarcasScene(SceneContext& context);

inline constexpr std::string_view marcasScene = "Marcas";
inline constexpr std::string_view clearRecordsOperation = "BorrarMarcas";

} // namespace quince
