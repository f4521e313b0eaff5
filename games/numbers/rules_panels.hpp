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
    auto& info = theme::addButton(content, "botonInformacion",
                                  {Scene::width - margin - 200, 16, 200, theme::touch}, "Reglas");
    info.bind("Informacion", [&game] { game.Informacion(); });
    game.informacion = &scene.expose(
        "informacion",
        theme::addInformationPanel(content, "informacion",
                                   {margin, top, Scene::width - 2 * margin, height - margin},
                                   "C\u00f3mo se juega", rules));
    auto& todo = scene.expose(
        "todo", content.add<DisplayObject>("todo", Rect{0, top, Scene::width, height}));
    game.todo = &todo;
    return todo;
}

} // namespace quince::numbers
