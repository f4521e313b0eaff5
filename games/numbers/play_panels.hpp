#pragma once

#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <string>
#include <string_view>

namespace quince {

// Where the row of the new-game and information buttons begins, in the content area.
inline constexpr float bottomRowTop = 1014;

// The top bar's title box holds about ten letters at the bar's size; these titles
// are longer, and read better on one smaller line than broken in two.
inline void fitLongTitle(Scene& scene) {
    for (const auto& child : scene.root().children()) {
        if (child->name() == "titulo" && child->kind() == ElementKind::Text)
            static_cast<TextLabel&>(*child).style.size = 36;
    }
}

// The frame shared by the one-player number games: the play panel `todo` over the
// content area, with a new-game button bound to the game's public screen start
// along the bottom; the information panel `informacion` with the rules; and the
// button bound to `Informacion` beside the new-game one, outside both panels, so
// that it takes the player to the rules and back. Gives the play panel, whose
// area above `bottomRowTop` is the game's own.
template <class G>
DisplayObject& addPlayPanels(Scene& scene, DisplayObject& content, G& game,
                             std::string newGameCaption, std::string_view rules) {
    fitLongTitle(scene);
    using theme::margin;
    constexpr float inner = Scene::width - 2 * margin;
    constexpr float half = (inner - 16) / 2;
    auto& todo = content.add<DisplayObject>("todo", Rect{0, 0, Scene::width, content.rect.h});
    game.todo = &scene.expose("todo", todo);
    theme::addButton(todo, "nuevaRonda", {margin, bottomRowTop, half, theme::touch},
                     std::move(newGameCaption))
        .bind("start", [&game] { game.start(); });
    game.informacion = &scene.expose(
        "informacion",
        theme::addInformationPanel(content, "informacion", {margin, 16, inner, bottomRowTop - 32},
                                   "C\u00f3mo se juega", rules));
    theme::addButton(content, "botonInformacion",
                     {margin + half + 16, bottomRowTop, half, theme::touch}, "Informaci\u00f3n")
        .bind("Informacion", [&game] { game.Informacion(); });
    return todo;
}

} // namespace quince
