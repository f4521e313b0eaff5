#include "games/numbers/rules_panels.hpp"
#include "games/numbers/scenes.hpp"
#include "games/numbers/vein.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <string>
#include <string_view>

namespace quince {
namespace {

constexpr std::string_view rules =
    "Dos jugadores cuentan juntos del 1 al 21. En su turno, cada uno toma uno, dos o tres "
    "n\u00fameros con \u00abTomar n\u00famero\u00bb y luego toca \u00abPasar turno\u00bb. "
    "Los n\u00fameros del jugador 1 se pintan de rojo; los del jugador 2, de azul.\n\n"
    "Nunca puedes tomar tantos n\u00fameros como tom\u00f3 el rival en su turno anterior; "
    "solo el primer turno es libre. Si no te deja pasar, toma otro n\u00famero y vuelve a "
    "pasar.\n\n"
    "La partida termina al pintar el 21: los colores cuentan qui\u00e9n tom\u00f3 cada "
    "n\u00famero.\n\n"
    "Toca \u00abReglas\u00bb para volver al juego.";

constexpr std::string_view ficha = "ficha";
constexpr Colour untaken = theme::surfaceRaised;

// A token of the counting: the tinted picture with its number on top.
ImageElement& addToken(DisplayObject& parent, std::string name, Rect rect, std::string_view number,
                       Colour colour) {
    auto& token = parent.add<ImageElement>(std::move(name), rect, std::string(ficha), colour);
    // The token's colour is the taker's, pure red or blue as the rules say:
    // white on either is faint, so the number sits on a dark disc of its own
    // and the colour shows as the ring around it.
    // Pure blue on the night blue is too faint an edge to see a token by: a
    // light ring just outside each one shows where it is, whatever its colour.
    kit::addRingAround(token, 3, theme::textMuted);
    const float disc = rect.w * 0.66f;
    token.add<DisplayObject>(token.name() + "Fondo",
                             Rect{(rect.w - disc) / 2, (rect.h - disc) / 2, disc, disc},
                             kit::disc(theme::background));
    kit::addBoldLabel(token, token.name() + "Texto", {0, 0, rect.w, rect.h}, number, rect.h * 0.4f,
                      theme::text);
    return token;
}

void layOut(Scene& scene, Vein& game, DisplayObject& content) {
    using theme::margin;
    constexpr float wide = Scene::width - 2 * margin;
    auto& todo = numbers::addRulesPanels(scene, content, game, rules);

    // Whose turn it is, and which colour is whose.
    auto& card = todo.add<DisplayObject>("tarjetaTurno", Rect{margin, 0, wide, 150},
                                         kit::roundedBox(theme::surface, theme::corner));
    kit::addBoldLabel(card, "turnoTexto", {margin, 0, 420, 150}, "Juega el jugador", 44,
                      theme::text, Align::Left);
    game.txtTurno =
        &scene.expose("txtTurno", kit::addBoldLabel(card, "txtTurno", {wide - 200, 0, 170, 150},
                                                    "1", 110, theme::accent));
    const auto legend = [&](std::string_view player, float x, Colour colour) {
        addToken(todo, "leyenda" + std::string(player), {x, 174, 64, 64}, player, colour);
        theme::addLabel(todo, "leyendaTexto" + std::string(player), {x + 80, 174, 220, 64},
                        "Jugador " + std::string(player), 32, theme::textMuted, Align::Left);
    };
    legend("1", margin + 24, colours::red);
    legend("2", Scene::width / 2 + 24, colours::blue);

    // The numbers 1 to 21, seven to a row.
    constexpr float token = 80;
    constexpr float gap = (wide - 7 * token) / 6;
    for (std::size_t k = 0; k < game.Num.size(); ++k) {
        const float x = margin + static_cast<float>(k % 7) * (token + gap);
        const float y = 270 + static_cast<float>(k / 7) * (token + gap);
        game.Num[k] = &scene.expose("Num", k,
                                    addToken(todo, "Num" + std::to_string(k), {x, y, token, token},
                                             std::to_string(k + 1), untaken));
    }

    theme::addLabel(todo, "consigna", {margin, 570, wide, 110},
                    "Toma 1, 2 o 3 n\u00fameros, pero nunca tantos como tom\u00f3 el rival en su "
                    "\u00faltimo turno",
                    30, theme::textMuted);
    // Over the instruction, and past it on every side: at a small window its
    // words wrap to a third line.
    auto& fin = todo.add<DisplayObject>("Fin", Rect{margin, 558, wide, 124},
                                        kit::roundedBox(theme::accent, theme::corner));
    kit::addBoldLabel(fin, "FinTexto", {16, 0, wide - 32, 124},
                      "\u00a1Fin de la cuenta!\nEl 21 ya tiene color", 34, theme::textOnAccent);
    // And the turn gives way to the result: over the turn's card, while the
    // banner shows, one that says the count is over.
    auto& over = fin.add<DisplayObject>("FinTurno", Rect{0, -558, wide, 150},
                                        kit::roundedBox(theme::surface, theme::corner));
    kit::addBoldLabel(over, "FinTurnoTexto", {0, 0, wide, 150}, "Cuenta terminada", 44,
                      theme::text);
    fin.setShown(false);
    game.Fin = &scene.expose("Fin", fin);
    auto& take = theme::addButton(todo, "botonTomar", {margin, 700, wide, 130}, "Tomar n\u00famero",
                                  theme::ButtonKind::Primary);
    take.bind("apretar", [&game] { game.apretar(); });
    auto& pass = theme::addButton(todo, "botonPasar", {margin, 856, wide, 120}, "Pasar turno");
    pass.bind("pasar", [&game] { game.pasar(); });
}

} // namespace

std::unique_ptr<Scene> makeVeintiunoScene(SceneContext& context) {
    return kit::makeGameScene<Vein>(context, "Veintiuno", "Veintiuno", "Veintiuno", layOut);
}

} // namespace quince
