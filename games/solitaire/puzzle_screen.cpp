#include "games/solitaire/puzzle_screen.hpp"

#include "shell/scene.hpp"
#include "shell/theme.hpp"

namespace quince {

PuzzleScreen addPuzzleScreen(DisplayObject& content, std::string_view countCaption,
                             std::string_view rulesHeading, std::string_view rules) {
    using theme::margin;
    constexpr float width = Scene::width - 2 * margin;
    constexpr float areaHeight = Scene::height - theme::barHeight;
    constexpr float buttonTop = areaHeight - margin - theme::touch;
    constexpr float cardTop = 16;
    constexpr float cardHeight = 112;

    auto& todo = content.add<DisplayObject>("todo", Rect{0, 0, Scene::width, buttonTop});
    auto& card = todo.add<DisplayObject>("marcador", Rect{margin, cardTop, width, cardHeight},
                                         Look{Shape::RoundedBox, theme::surface, 0, theme::corner});
    theme::addLabel(card, "marcadorNombre", {margin, 0, width - 200, cardHeight}, countCaption, 34,
                    theme::textMuted, Align::Left);
    auto& count = theme::addLabel(card, "cuenta", {width - 200 - margin, 0, 200, cardHeight}, "",
                                  72, theme::accent, Align::Right, true);

    auto& informacion = theme::addInformationPanel(
        content, "informacion", {margin, cardTop, width, buttonTop - 40}, rulesHeading, rules);
    auto& button =
        theme::addButton(content, "reglas", {margin, buttonTop, width, theme::touch}, "Reglas");
    return {todo, informacion, count, button, cardTop + cardHeight + 24};
}

} // namespace quince
