#pragma once

#include "shell/element.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <string_view>

namespace quince {

// What every solitaire puzzle screen has: the play panel with a card for the
// running count at its top, the information panel over the same area, and the
// button below both that swaps them. The game's board goes into `todo` from
// `boardTop` down.
struct PuzzleScreen {
    DisplayObject& todo;
    TextLabel& count;
    float boardTop;
};

// The count card inside a play panel that starts at the content's top.
PuzzleScreen addCountCard(DisplayObject& todo, std::string_view countCaption);

template <class G>
PuzzleScreen addPuzzleScreen(Scene& scene, DisplayObject& content, G& game,
                             std::string_view countCaption, std::string_view rules) {
    using theme::margin;
    constexpr float width = Scene::width - 2 * margin;
    constexpr float buttonTop = Scene::height - theme::barHeight - margin - theme::touch;
    auto& todo = theme::addPanels(scene, content, game, {0, 0, Scene::width, buttonTop},
                                  {margin, 16, width, buttonTop - 40},
                                  {margin, buttonTop, width, theme::touch}, rules);
    return addCountCard(todo, countCaption);
}

} // namespace quince
