#pragma once

#include "shell/scene.hpp"

#include <memory>
#include <string_view>

namespace quince {

// The scene "Intro": one button for every game and one for the companion app.
std::unique_ptr<Scene> makeMenuScene(SceneContext& context);

// One more card at the top of the menu, over both columns, to go back to a
// game left part way; the caller binds it.
Button& addResumeCard(Scene& menu, std::string_view caption);

// Says on the card of the game `operation` opens that it goes on from where
// it was left.
void markResumable(Scene& menu, std::string_view operation);

} // namespace quince
