#include "games/menu.hpp"

#include "games/registry.hpp"
#include "shell/theme.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quince {
namespace {

struct Card {
    std::string_view operation;
    std::string_view caption;
};

// The cards of one column, in the game table's order.
std::vector<Card> cardsOf(MenuColumn column) {
    std::vector<Card> cards;
    for (const GameEntry& game : gameTable()) {
        if (game.column == column)
            cards.push_back({game.operation, game.caption});
    }
    return cards;
}

} // namespace

std::unique_ptr<Scene> makeMenuScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>(std::string(menuScene));
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& root = scene->root();
    root.look = {Shape::Rectangle, theme::background};

    using theme::margin;
    theme::addLabel(root, "titulo", {margin, 40, Scene::width - 2 * margin, 100}, "Quince", 84,
                    theme::accent, Align::Centre, true);
    theme::addLabel(root, "subtitulo", {margin, 140, Scene::width - 2 * margin, 44},
                    "Quince juegos para uno o para dos", 30, theme::textMuted);

    const std::vector<Card> twoPlayers = cardsOf(MenuColumn::TwoPlayers);
    std::vector<Card> onePlayer = cardsOf(MenuColumn::OnePlayer);
    onePlayer.push_back({"Velmora", "Velmora \u2197"});

    // The cards share the height below the headings, so that a game more
    // still fits; they never grow past the size that reads best.
    constexpr float gap = 16;
    constexpr float columnWidth = (Scene::width - 2 * margin - gap) / 2;
    constexpr float top = 262;
    constexpr float bottom = 42;
    constexpr float tallestCard = 108;
    const auto rows = static_cast<float>(std::max(twoPlayers.size(), onePlayer.size()));
    const float cardHeight =
        std::min(tallestCard, (Scene::height - top - bottom - (rows - 1) * gap) / rows);
    const auto column = [&](float x, std::string_view name, std::string_view heading,
                            const std::vector<Card>& cards, Colour accent) {
        theme::addLabel(root, "encabezado" + std::string(name), {x, 206, columnWidth, 44}, heading,
                        30, accent, Align::Centre, true);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const Card& card = cards[i];
            auto& button = theme::addButton(
                root, "boton" + std::string(card.operation),
                {x, top + static_cast<float>(i) * (cardHeight + gap), columnWidth, cardHeight},
                std::string(card.caption));
            button.captionStyle.size = 32;
            const auto op = CambioEscena::operation(card.operation);
            button.bind(std::string(card.operation), [&cambio, op] { (cambio.*op)(); });
        }
    };
    column(margin, "Dos", "Dos jugadores", twoPlayers, theme::sideOne);
    column(margin + columnWidth + gap, "Uno", "Un jugador", onePlayer, theme::sideTwo);
    return scene;
}

} // namespace quince
