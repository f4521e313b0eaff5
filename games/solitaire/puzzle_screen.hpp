#pragma once

#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <string_view>

namespace quince {

// The parts every solitaire puzzle screen has, laid out once: the play panel with
// a card for the running count at its top, the information panel over the same
// area, and below both the button that swaps them, which stays on screen in
// either state. The game's board goes into `todo` from `boardTop` down.
struct PuzzleScreen {
    DisplayObject& todo;
    DisplayObject& informacion;
    TextLabel& count;
    Button& informacionButton;
    float boardTop;
};

PuzzleScreen addPuzzleScreen(DisplayObject& content, std::string_view countCaption,
                             std::string_view rulesHeading, std::string_view rules);

// Hands the game its two panels and binds the button to its information toggle.
template <class G> void connectPanels(Scene& scene, const PuzzleScreen& screen, G& game) {
    game.todo = &scene.expose("todo", screen.todo);
    game.informacion = &scene.expose("informacion", screen.informacion);
    screen.informacionButton.bind("Informacion", [&game] { game.Informacion(); });
}

} // namespace quince
