/*
 * Builds the card at the top of a puzzle's play panel, caption on the left and running count on
 * the right, and reports where the board may begin.
 */
#include "games/solitaire/puzzle_screen.hpp"

#include "games/scene_kit.hpp"

namespace quince {

PuzzleScreen addCountCard(DisplayObject& todo, std::string_view countCaption) {
    using theme::margin;
    constexpr float width = Scene::width - 2 * margin;
    constexpr float cardTop = 16;
    constexpr float cardHeight = 112;
    auto& card = todo.add<DisplayObject>("marcador", Rect{margin, cardTop, width, cardHeight},
                                         kit::roundedBox(theme::surface, theme::corner));
    theme::addLabel(card, "marcadorNombre", {margin, 0, width - 200, cardHeight}, countCaption, 34,
                    theme::textMuted, Align::Left);
    // Empty until the game writes its count here.
    auto& count = kit::addBoldLabel(card, "cuenta", {width - 200 - margin, 0, 200, cardHeight}, "",
                                    72, theme::accent, Align::Right);
    // 16 + 112 + 24 = 152, so the board begins 24 below the card.
    return {todo, count, cardTop + cardHeight + 24};
}

} // namespace quince
