#pragma once

#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <string_view>

namespace quince::numbers {

// The information button, in view on both panels, and the two panels it swaps:
// the rules, and the play panel that comes back empty for the game's layout.
// The game's `todo`, `informacion` and `Informacion` are wired here.
template <class G>
DisplayObject& addRulesPanels(Scene& scene, DisplayObject& content, G& game,
                              std::string_view rules) {
    using theme::margin;
    constexpr float top = 128;
    const float height = content.rect.h - top;
    return theme::addPanels(scene, content, game, {0, top, Scene::width, height},
                            {margin, top, Scene::width - 2 * margin, height - margin},
                            {Scene::width - margin - 200, 16, 200, theme::touch}, rules);
}

} // namespace quince::numbers
