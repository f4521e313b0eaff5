#pragma once

#include "shell/theme.hpp"

#include <string_view>

namespace quince::claiming {

// The play panel `todo` over the whole content area, the rules panel
// `informacion` above the bottom row, and the rules button in that row, outside
// both panels so that it brings the player back as well. Gives the play panel.
template <class G>
DisplayObject& addPanels(Scene& scene, DisplayObject& content, G& game, float bottomRowTop,
                         Rect rulesButton, std::string_view heading, std::string_view rules) {
    using theme::margin;
    game.todo = &scene.expose(
        "todo", content.add<DisplayObject>("todo", Rect{0, 0, content.rect.w, content.rect.h}));
    game.informacion = &scene.expose(
        "informacion",
        theme::addInformationPanel(content, "informacion",
                                   {margin, 16, Scene::width - 2 * margin, bottomRowTop - 32},
                                   heading, rules));
    auto& button = theme::addButton(content, "reglas", rulesButton, "Reglas");
    button.bind("Informacion", [&game] { game.Informacion(); });
    return *game.todo;
}

// A score card: the side's name in its colour over a big number.
inline TextLabel& addScoreCard(DisplayObject& parent, std::string name, Rect rect,
                               std::string_view caption, Colour captionColour,
                               std::string labelName) {
    auto& card = parent.add<DisplayObject>(
        std::move(name), rect, Look{Shape::RoundedBox, theme::surface, 0, theme::corner});
    theme::addLabel(card, card.name() + "Nombre", {8, 12, rect.w - 16, 40}, caption, 30,
                    captionColour, Align::Centre, true);
    return theme::addLabel(card, std::move(labelName), {0, 56, rect.w, rect.h - 64}, "0", 64,
                           theme::text, Align::Centre, true);
}

} // namespace quince::claiming
