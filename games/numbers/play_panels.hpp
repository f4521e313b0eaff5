#pragma once

#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace quince {

// The width between the side margins, and half of it less a gap, for two side by side.
inline constexpr float innerWidth = Scene::width - 2 * theme::margin;
inline constexpr float halfWidth = (innerWidth - 16) / 2;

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
    auto& todo = content.add<DisplayObject>("todo", Rect{0, 0, Scene::width, content.rect.h});
    game.todo = &scene.expose("todo", todo);
    theme::addButton(todo, "nuevaRonda", {margin, bottomRowTop, halfWidth, theme::touch},
                     std::move(newGameCaption))
        .bind("start", [&game] { game.start(); });
    game.informacion = &scene.expose(
        "informacion", theme::addInformationPanel(content, "informacion",
                                                  {margin, 16, innerWidth, bottomRowTop - 32},
                                                  "C\u00f3mo se juega", rules));
    theme::addButton(content, "botonInformacion",
                     {margin + halfWidth + 16, bottomRowTop, halfWidth, theme::touch},
                     "Informaci\u00f3n")
        .bind("Informacion", [&game] { game.Informacion(); });
    return todo;
}

template <class G> struct NumberScene {
    std::unique_ptr<Scene> scene;
    G& game;
    DisplayObject& todo;
};

// A one-player number game's scene with its frame and panels, and the game made
// with the clock. The new-game button of the top bar loads the scene anew through
// the menu operation of the scene's own name.
template <class G>
NumberScene<G> makeNumberScene(SceneContext& context, const char* name, std::string_view title,
                               std::string newGameCaption, std::string_view rules) {
    auto scene = std::make_unique<Scene>(name);
    auto& game = scene->template makeGame<G>(context.clock);
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& content = theme::addGameFrame(*scene, cambio, title, name);
    auto& todo = addPlayPanels(*scene, content, game, std::move(newGameCaption), rules);
    return {std::move(scene), game, todo};
}

// A card with a caption on the left and a number on the right; gives the number.
inline TextLabel& addCountCard(DisplayObject& parent, std::string name, float top,
                               std::string_view caption) {
    using theme::margin;
    auto& card =
        parent.add<DisplayObject>("tarjeta" + name, Rect{margin, top, innerWidth, 110},
                                  Look{Shape::RoundedBox, theme::surface, 0, theme::corner});
    theme::addLabel(card, "rotulo" + name, {margin, 0, 400, 110}, caption, 34, theme::textMuted,
                    Align::Left, true);
    return theme::addLabel(card, std::move(name), {innerWidth - margin - 200, 0, 200, 110}, "0", 64,
                           theme::text, Align::Right, true);
}

} // namespace quince
