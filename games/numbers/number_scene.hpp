#pragma once

#include "games/numbers/rules_panels.hpp"
#include "games/scene_kit.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// What the scenes of the one-player number games with a public screen start share.
namespace quince::numbers {

// The width between the side margins, and half of it less a gap, for two side by side.
inline constexpr float innerWidth = Scene::width - 2 * theme::margin;
inline constexpr float halfWidth = (innerWidth - 16) / 2;

// The scene with its top bar, whose new-game button loads it anew through the
// menu operation of the scene's own name; the game, made with the clock and
// `args`; the rules panels; and a button bound to the game's public screen start,
// left of the rules button. That one belongs to the play panel, above its top
// edge, so that it hides with it: a start while the rules are read would show the
// play panel beneath them and leave the rules button's flag out of step. Then
// `layOut(scene, game, todo)` fills the play panel.
template <class G, class LayOut, class... Args>
std::unique_ptr<Scene> makeNumberScene(SceneContext& context, std::string_view name,
                                       std::string_view title, std::string newGameCaption,
                                       std::string_view rules, LayOut layOut, Args&&... args) {
    return kit::makeGameScene<G>(
        context, name, title, name,
        [&](Scene& scene, G& game, DisplayObject& content) {
            auto& todo = addRulesPanels(scene, content, game, rules);
            theme::addButton(todo, "nuevaRonda",
                             {theme::margin, 16 - todo.rect.y, 300, theme::touch},
                             std::move(newGameCaption))
                .bind("start", [&game] { game.start(); });
            layOut(scene, game, todo);
        },
        context.clock, std::forward<Args>(args)...);
}

// A card with a caption on the left and a number on the right; gives the number.
inline TextLabel& addCountCard(DisplayObject& parent, std::string name, float top,
                               std::string_view caption) {
    using theme::margin;
    auto& card = parent.add<DisplayObject>("tarjeta" + name, Rect{margin, top, innerWidth, 110},
                                           kit::roundedBox(theme::surface, theme::corner));
    kit::addBoldLabel(card, "rotulo" + name, {margin, 0, 400, 110}, caption, 34, theme::textMuted,
                      Align::Left);
    return kit::addBoldLabel(card, std::move(name), {innerWidth - margin - 200, 0, 200, 110}, "0",
                             64, theme::text, Align::Right);
}

} // namespace quince::numbers
