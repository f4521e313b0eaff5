/*
 * Builds the menu as two columns of buttons, each bound to the operation that opens its scene, and
 * lets callers add a resume card or a line of text to a card afterwards. Elements are created with
 * empty rectangles and found again by name, so one layout pass sets all the card sizes. That pass
 * must run again after a card or a new mark is added.
 */
#include "games/menu.hpp"

#include "games/cambio_escena.hpp"
#include "games/marcas.hpp"

#include "games/registry.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quince {
namespace {

// Both are views, and the button handlers keep the operation's, so the text must outlive the menu.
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

using theme::margin;
constexpr float gap = 16;
constexpr float columnWidth = (Scene::width - 2 * margin - gap) / 2;
constexpr float headingTop = 206;
constexpr float headingHeight = 44;
constexpr float bottom = 42;
constexpr float tallestCard = 108;
constexpr std::string_view resumeCard = "botonSeguir";
constexpr std::string_view resumeMark = "marcaSeguir";
constexpr float markHeight = 24;

// Places the two columns of cards below the headings, and the card that
// resumes a saved game above them when there is one. The cards share the
// height that is left, so that a game more still fits; they never grow past
// the size that reads best.
void arrange(DisplayObject& root) {
    std::vector<DisplayObject*> columns;
    Button* resume = nullptr;
    for (const auto& child : root.children()) {
        if (child->name().starts_with("columna"))
            columns.push_back(child.get());
        else if (child->name() == resumeCard)
            resume = static_cast<Button*>(child.get());
    }
    std::size_t rows = 0;
    for (const DisplayObject* column : columns)
        rows = std::max(rows, column->children().size() - 1); // less the heading
    // The resume card takes the height of one more row, so every card shrinks alike to make room.
    const float extra = resume ? 1 : 0;
    const float n = static_cast<float>(rows) + extra;
    const float space = Scene::height - bottom - headingTop - headingHeight - 12;
    // n cards have n - 1 gaps between them. With a space of 1000, 9 rows give (1000 - 128) / 9,
    // about 96.9, while 8 rows would give 111 and are held to 108. n must not be 0.
    const float cardHeight = std::min(tallestCard, (space - (n - 1) * gap) / n);
    float top = headingTop;
    if (resume) {
        resume->rect = {margin, top, Scene::width - 2 * margin, cardHeight};
        top += cardHeight + gap;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        DisplayObject& column = *columns[c];
        // Children are placed relative to their column, so only this rectangle moves down when
        // there is a resume card.
        column.rect = {margin + static_cast<float>(c) * (columnWidth + gap), top, columnWidth,
                       Scene::height - top};
        const auto& items = column.children();
        items.front()->rect = {0, 0, columnWidth, headingHeight};
        for (std::size_t i = 1; i < items.size(); ++i) {
            // Item 0 is the heading, so card i sits in row i - 1; the 12 below the heading is the
            // one already taken off the space above.
            items[i]->rect = {0,
                              headingHeight + 12 + static_cast<float>(i - 1) * (cardHeight + gap),
                              columnWidth, cardHeight};
            // The mark sits low on the card, under the caption.
            for (const auto& mark : items[i]->children()) {
                // On a card 108 high the mark runs from 81 to 105.
                if (mark->name() == resumeMark)
                    mark->rect = {0, cardHeight - markHeight - 3, columnWidth, markHeight};
            }
        }
    }
}

} // namespace

std::unique_ptr<Scene> makeMenuScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>(std::string(menuScene));
    auto& cambio = makeCambioEscena(*scene, context.navigator);
    auto& root = scene->root();
    root.look = kit::rectangle(theme::background);

    kit::addBoldLabel(root, "titulo", {margin, 40, Scene::width - 2 * margin, 100}, "Quince", 84,
                      theme::accent);
    theme::addLabel(root, "subtitulo", {margin, 140, Scene::width - 2 * margin, 44},
                    "Quince juegos para uno o para dos", 30, theme::textMuted);

    // The player's records, across from the sound key.
    auto& marcas =
        theme::addButton(root, "botonMarcas", {margin, 40, 150, theme::barKey}, "Marcas");
    marcas.captionStyle.size = 28;
    // The records scene must be in the registry, as the result is dereferenced at once.
    const std::string_view toRecords = findScene(marcasScene)->operation;
    marcas.bind(std::string(toRecords), [&cambio, toRecords] { cambio.open(toRecords); });

    std::vector<Card> onePlayer = cardsOf(MenuColumn::OnePlayer);
    // Added by hand after the table's games; it also guarantees arrange at least one row.
    onePlayer.push_back({"Velmora", "Velmora \u2197"});
    const auto column = [&](std::string_view name, std::string_view heading,
                            const std::vector<Card>& cards, Colour accent) {
        // arrange finds columns by this prefix and takes the first child as the heading, so the
        // heading must be added before any card.
        auto& group = root.add<DisplayObject>("columna" + std::string(name), Rect{});
        kit::addBoldLabel(group, "encabezado" + std::string(name), {}, heading, 30, accent);
        for (const Card& card : cards) {
            auto& button = theme::addButton(group, "boton" + std::string(card.operation), {},
                                            std::string(card.caption));
            button.captionStyle.size = 32;
            button.bind(std::string(card.operation),
                        [&cambio, op = card.operation] { cambio.open(op); });
        }
    };
    // Columns are placed in the order they are added: this one goes on the left.
    column("Dos", "Dos jugadores", cardsOf(MenuColumn::TwoPlayers), theme::sideOne);
    column("Uno", "Un jugador", onePlayer, theme::sideTwo);
    arrange(root);
    return scene;
}

// Call it once per menu: arrange places a single card of this name.
Button& addResumeCard(Scene& menu, std::string_view caption) {
    auto& card = theme::addButton(menu.root(), std::string(resumeCard), {}, std::string(caption),
                                  theme::ButtonKind::Primary);
    card.captionStyle.size = 32;
    arrange(menu.root());
    return card;
}

void markResumable(Scene& menu, std::string_view operation) {
    markCard(menu, operation, "Seguir");
}

// Finds the card by the operation its button is bound to, looking only at children of the root's
// children. An unknown operation or an empty text changes nothing.
void markCard(Scene& menu, std::string_view operation, std::string_view text) {
    DisplayObject* card = nullptr;
    for (const auto& column : menu.root().children()) {
        for (const auto& item : column->children()) {
            if (item->kind() == ElementKind::Button &&
                static_cast<const Button&>(*item).operation() == operation)
                card = item.get();
        }
    }
    if (!card || text.empty())
        return;
    for (const auto& mark : card->children()) {
        if (mark->name() == resumeMark && mark->kind() == ElementKind::Text) {
            auto& label = static_cast<TextLabel&>(*mark);
            // A second text joins the first in call order, so markResumable has to come before a
            // score for "Seguir" to lead. The label already has its place, and no new layout is
            // needed.
            label.setText(label.text() + " \u00b7 " + std::string(text));
            return;
        }
    }
    theme::addLabel(*card, std::string(resumeMark), {}, std::string(text), 20, theme::accent);
    arrange(menu.root());
}

} // namespace quince
