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
// A line low on the card of the game `operation` opens, after what it says
// already ("Seguir · 3–1 contra Difícil").
void markCard(Scene& menu, std::string_view operation, std::string_view text);

} // namespace quince
