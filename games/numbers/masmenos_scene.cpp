/*
 * Builds the screen of a game where two buttons add a digit to a running total or take it away.
 * The shared scene builder makes the game and its panels first, then calls layOut to fill the play
 * panel. layOut stores the address of each element the game must change in the game's public
 * pointers; presses travel back through the handlers bound to the buttons. No rule is computed
 * here.
 */
#include "games/numbers/masmenos.hpp"
#include "games/numbers/number_scene.hpp"
#include "games/numbers/scenes.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <string>

namespace quince {
namespace {

// The limits are only words here and again in the label under the total, so a change of range must
// reach both texts as well as the game.
constexpr std::string_view reglas =
    "El total empieza en 0. Cada bot\u00f3n lleva una cifra del 0 al 9 y un signo.\n\n"
    "Al tocar un bot\u00f3n, su cifra se suma al total (signo +) o se resta (signo \u2212). "
    "Luego el signo de ese bot\u00f3n cambia y sale una cifra nueva. El bot\u00f3n 1 empieza "
    "restando y el bot\u00f3n 2 sumando.\n\n"
    "Mant\u00e9n el total entre \u221210 y 10: si pasa de 10 o baja de \u221210, la partida "
    "termina. "
    "Jugadas cuenta cu\u00e1ntas veces tocaste.\n\n"
    "\u00abOtra partida\u00bb vuelve a empezar desde 0. Toca \u00abReglas\u00bb para volver al "
    "juego.";

constexpr float signSide = 120;
constexpr float signBar = 24;

enum class Sign { Plus, Minus };

// What the next press of a button does: a plus or a minus, with the word under it,
// so the sign reads without its colour.
DisplayObject& addSign(Button& button, const std::string& name, Sign which) {
    const bool plus = which == Sign::Plus;
    const float w = button.rect.w;
    auto& sign = button.add<DisplayObject>(name, Rect{0, 0, w, button.rect.h});
    const Colour colour = plus ? theme::win : theme::sideTwo;
    // Centres the sign's square: on a button 400 wide, left is 140 and the upright bar starts at
    // 140 + 48 = 188, so its middle falls on 200.
    const float left = (w - signSide) / 2;
    constexpr float top = 64;
    sign.add<DisplayObject>(name + "Barra",
                            Rect{left, top + (signSide - signBar) / 2, signSide, signBar},
                            kit::roundedBox(colour, signBar / 2));
    // A plus is the minus with an upright bar across it; both bars pass through the centre of the
    // same square.
    if (plus) {
        sign.add<DisplayObject>(name + "Palo",
                                Rect{left + (signSide - signBar) / 2, top, signBar, signSide},
                                kit::roundedBox(colour, signBar / 2));
    }
    kit::addBoldLabel(sign, name + "Palabra", {0, button.rect.h - 64, w, 44},
                      plus ? "suma" : "resta", 30, plus ? theme::winText : theme::sideTwoText);
    return sign;
}

void layOut(Scene& scene, masmenos& game, DisplayObject& todo) {
    using numbers::halfWidth;
    using numbers::innerWidth;
    using theme::margin;
    // The total, with room under it for the range it must keep to.
    game.txtTotal = &scene.expose(
        "txtTotal", kit::addCaptionedNumber(todo, {.name = "tarjetaTotal",
                                                   .rect = {margin, 0, innerWidth, 230},
                                                   .bands = {12, 0, 48, 42},
                                                   .caption = "Total",
                                                   .captionColour = theme::textMuted,
                                                   .numberName = "txtTotal",
                                                   .numberSize = 120,
                                                   .captionName = "rotuloTotal"}));
    // Added to the number's parent, so its position counts from there: the box ends at 186 + 36 =
    // 222, within the card's height of 230.
    theme::addLabel(*game.txtTotal->parent(), "rango", {0, 186, innerWidth, 36},
                    "Mantenlo entre \u221210 y 10", 28, theme::textMuted);

    // The two number buttons, each with its digit and the sign of its next press.
    const auto numberButton = [&](int k, float x, void (masmenos::*op)()) -> Button& {
        const std::string n = std::to_string(k);
        auto& button = theme::addButton(todo, "boton" + n, {x, 250, halfWidth, 380}, "");
        // op is copied because the parameter is gone once numberButton returns, while game is held
        // by reference and must outlive the button.
        button.bind("apreta" + n, [&game, op] { (game.*op)(); });
        kit::addBoldLabel(button, "rotuloBoton" + n, {0, 14, halfWidth, 40}, "Bot\u00f3n " + n, 28,
                          theme::textMutedOnRaised);
        return button;
    };
    auto& one = numberButton(1, margin, &masmenos::apreta1);
    auto& two = numberButton(2, margin + halfWidth + 16, &masmenos::apreta2);
    // Both signs of a button fill the same box and neither is hidden here, so which one shows is
    // left to the game.
    game.ve1 = &scene.expose("ve1", addSign(one, "ve1", Sign::Plus));
    game.re1 = &scene.expose("re1", addSign(one, "re1", Sign::Minus));
    game.ve2 = &scene.expose("ve2", addSign(two, "ve2", Sign::Plus));
    game.re2 = &scene.expose("re2", addSign(two, "re2", Sign::Minus));
    game.txtE1 = &scene.expose(
        "txtE1", kit::addBoldLabel(one, "txtE1", {0, 188, halfWidth, 130}, "", 120, theme::text));
    game.txtE2 = &scene.expose(
        "txtE2", kit::addBoldLabel(two, "txtE2", {0, 188, halfWidth, 130}, "", 120, theme::text));

    // The buttons end at 250 + 380 = 630, the banner fills 650 to 780 and the count card starts at
    // 800, which keeps 20 between the rows.
    game.bom =
        &scene.expose("bom", theme::addBanner(todo, "bom", {margin, 650, innerWidth, 130},
                                              "\u00a1Te pasaste!\nFin del juego", theme::sideTwo));

    game.txtcont = &scene.expose("txtcont", numbers::addCountCard(todo, "txtcont", 800, "Jugadas"));
}

} // namespace

std::unique_ptr<Scene> makeMasMenosScene(SceneContext& context) {
    return numbers::makeNumberScene<masmenos>(context, "MasMenos", "M\u00e1s y menos",
                                              "Otra partida", reglas, layOut);
}

} // namespace quince
