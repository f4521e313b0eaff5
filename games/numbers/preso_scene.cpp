/*
 * Builds the screen for the game of two dice and nine numbered bars, and connects it to a Preso
 * object. makeGameScene is given layOut, which adds the panels first, then the dice, the win
 * banner, the bar buttons, the throw counter and a message strip. Pointers to what the game must
 * change later are stored in its own fields, so layOut has to fill them before the game uses them.
 * Presses travel the other way, from a button to a member function of Preso; no rule is decided
 * here.
 */
#include "games/numbers/preso.hpp"
#include "games/numbers/rules_panels.hpp"
#include "games/numbers/scenes.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace quince {
namespace {

// What the player reads about going over the total, running out of bars and winning; a change to
// how Preso treats these has to be repeated here.
constexpr std::string_view rules =
    "Est\u00e1s preso tras nueve rejas, numeradas del 1 al 9. Cada tirada de los dos dados "
    "te pide abrir rejas cerradas cuyos n\u00fameros sumen justo el total de la tirada.\n\n"
    "Toca las rejas de una en una. Con la suma exacta, las rejas abiertas quedan a la vista "
    "y los dados vuelven a tirar. Si te pasas, o si las rejas cerradas ya no alcanzan, se "
    "cierran las nueve y la tirada sigue igual.\n\n"
    "Ganas al abrir las nueve. No se puede perder.\n\n"
    "Toca \u00abReglas\u00bb para volver al juego.";

// A bar chosen toward the throw: darker than an open one, which it is not yet.
constexpr Colour elegida = Colour::bytes(122, 84, 28, 255);

// Closed, a bar cell shows its number over a grille; open, the marker covers it.
void addGrille(DisplayObject& cell, float side) {
    // The number above ends at y 88 (12 + 76), so a grille from 96 to 176 stays clear of it. The
    // rails have no height or width of their own: the stroke gives them their thickness.
    constexpr float top = 96, bottom = 176, inset = 28, stroke = 10;
    const Look rail = kit::line(theme::textMuted, stroke);
    cell.add<DisplayObject>("barraArriba", Rect{inset, top, side - 2 * inset, 0}, rail);
    cell.add<DisplayObject>("barraAbajo", Rect{inset, bottom, side - 2 * inset, 0}, rail);
    // Spreads the uprights evenly, 16 in from the ends of the rails: for a side of 200 they stand
    // at x 44, 81.3, 118.7 and 156.
    for (int i = 0; i < 4; ++i) {
        const float x = inset + 16 + static_cast<float>(i) * (side - 2 * inset - 32) / 3;
        cell.add<DisplayObject>("barra" + std::to_string(i), Rect{x, top, 0, bottom - top}, rail);
    }
}

void layOut(Scene& scene, Preso& game, DisplayObject& content) {
    using theme::margin;
    constexpr float wide = Scene::width - 2 * margin;
    auto& todo = numbers::addRulesPanels(scene, content, game, rules);

    // The two dice, and in their place the banner once all bars are open.
    constexpr float die = 190;
    const auto addDie = [&](std::string_view name, std::string_view label, float x) {
        auto& dado = scene.expose(std::string(name),
                                  todo.add<DisplayObject>(std::string(name), Rect{x, 10, die, die},
                                                          kit::roundedBox(theme::text, 36)));
        auto& number = scene.expose(std::string(label),
                                    kit::addBoldLabel(dado, std::string(label), {0, 0, die, die},
                                                      "", 120, theme::textOnAccent));
        return std::pair{&dado, &number};
    };
    // The dice stand 40 to either side of the centre, which leaves exactly the 80 that the plus
    // sign fills.
    std::tie(game.Dado1, game.txtNumero1) =
        addDie("Dado1", "txtNumero1", Scene::width / 2 - 40 - die);
    std::tie(game.Dado2, game.txtNumero2) = addDie("Dado2", "txtNumero2", Scene::width / 2 + 40);
    kit::addBoldLabel(todo, "mas", {Scene::width / 2 - 40, 10, 80, die}, "+", 80, theme::textMuted);
    game.Gano =
        &scene.expose("Gano", theme::addBanner(todo, "Gano", {margin, 10, wide, die},
                                               "\u00a1Libre! Abriste las nueve rejas", theme::win));
    // What to do with the throw goes with the dice: once all bars are open
    // the win takes their place, and there is no throw left to add up.
    const Rect firstDie = game.Dado1->rect;
    // As a child of the first die the label is placed from that die's corner, so the die's
    // position is subtracted to bring it to the left margin and y 216 of the panel.
    theme::addLabel(*game.Dado1, "consigna", {margin - firstDie.x, 216 - firstDie.y, wide, 60},
                    "Abre rejas que sumen la tirada", 32, theme::textMuted);

    // The bars, 1 to 9 in three rows.
    constexpr float cell = 200;
    // Three cells and two gaps add up to wide, so the third column ends at the right margin.
    constexpr float gap = (wide - 3 * cell) / 2;
    for (std::size_t k = 0; k < Preso::barOperations.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        const float x = margin + static_cast<float>(k % 3) * (cell + gap);
        // The division by 3 must stay in integers, before the cast: k = 5, bar 6, gives row 1 and
        // column 2, where a float division would put it at 1.67 rows.
        const float y = 300 + static_cast<float>(k / 3) * (cell + gap);
        auto& button = theme::addButton(todo, "reja" + number, {x, y, cell, cell}, "");
        const Operation<Preso>& operation = Preso::barOperations[k];
        // The bar's own operation runs first, so notarReja, which takes the index from 0 to 8 and
        // not the printed number, sees the game as the press left it. The game is captured by
        // reference and must outlive the button.
        button.bind(std::string(operation.name), [&game, press = operation.press, k] {
            (game.*press)();
            game.notarReja(static_cast<std::int32_t>(k));
        });
        kit::addBoldLabel(button, "numero" + number, {0, 12, cell, 76}, number, 60, theme::text);
        addGrille(button, cell);
        auto& open = scene.expose(
            "Rejas", k,
            button.add<DisplayObject>("Rejas" + std::to_string(k), Rect{0, 0, cell, cell},
                                      kit::roundedBox(theme::accent, theme::corner)));
        kit::addBoldLabel(open, "abierta" + number, {0, 12, cell, 76}, number, 60,
                          theme::textOnAccent);
        kit::addBoldLabel(open, "marca" + number, {0, 96, cell, 84}, "\u2713", 72,
                          theme::textOnAccent);
        game.Rejas[k] = &open;

        // A second cover of the same size as the open one, repeating the number because it hides
        // the one beneath.
        auto& chosen =
            button.add<DisplayObject>("Elegidas" + std::to_string(k), Rect{0, 0, cell, cell},
                                      kit::roundedBox(elegida, theme::corner));
        kit::addBoldLabel(chosen, "elegida" + number, {0, 12, cell, 76}, number, 60, theme::text);
        theme::addLabel(chosen, "elegidaTexto" + number, {0, 110, cell, 56}, "elegida", 30,
                        theme::text);
        chosen.setShown(false);
        game.Elegidas[k] = &scene.expose("Elegidas", k, chosen);
    }

    // Beside the rules key, above the play panel's top, and gone with it.
    game.txtTiradas =
        &theme::addLabel(todo, "tiradas", {margin, 16 - todo.rect.y, 400, theme::touch}, "", 36,
                         theme::textMuted, Align::Left);

    // Takes the same place as the instruction, at y 216 and full width, so a message covers it
    // while it shows.
    const auto cierre = kit::addMessageBanner(scene, todo, "Cierre", "txtCierre",
                                              {margin, 216, wide, 64}, theme::sideTwo, 30);
    game.Cierre = &cierre.banner;
    game.txtCierre = &cierre.text;
}

} // namespace

std::unique_ptr<Scene> makePresoScene(SceneContext& context) {
    return kit::makeGameScene<Preso>(context, "Preso", "Dados y rejas", "Preso", layOut,
                                     context.clock);
}

} // namespace quince
