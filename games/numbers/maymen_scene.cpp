/*
 * Builds the screen for guessing whether the next digit is higher or lower. The shared builder
 * creates the game and calls layOut, which sets the label and bomb pointers that MayMen uses
 * without a null check when it starts, judges a guess or refreshes. The two guess buttons call
 * into the game, which answers by changing those same elements.
 */
#include "games/numbers/maymen.hpp"
#include "games/numbers/number_scene.hpp"
#include "games/numbers/scenes.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

namespace quince {
namespace {

constexpr std::string_view reglas =
    "En pantalla hay una cifra del 0 al 9. \u00bfLa siguiente ser\u00e1 mayor o menor?\n\n"
    "Toca \u00abMayor\u00bb o \u00abMenor\u00bb. Sale una cifra nueva, siempre distinta de la "
    "anterior. Si "
    "acertaste, sumas un acierto y sigues desde la cifra nueva; si no, explota la bomba, "
    "la cifra se pone roja y la partida termina.\n\n"
    "Con un 9 nada es mayor, y con un 0 nada es menor.\n\n"
    "\u00abOtra partida\u00bb empieza de nuevo desde cero aciertos. Toca \u00abReglas\u00bb para "
    "volver al juego.";

void layOut(Scene& scene, MayMen& game, DisplayObject& todo) {
    using numbers::halfWidth;
    using numbers::innerWidth;
    using theme::margin;
    game.txtCont =
        &scene.expose("txtCont", numbers::addCountCard(todo, "txtCont", 0, "Aciertos seguidos"));

    // The digit is written in black, and red once lost: it sits on a light card.
    constexpr float card = 360;
    auto& digitCard =
        todo.add<DisplayObject>("carta", Rect{(Scene::width - card) / 2, 130, card, card},
                                kit::roundedBox(theme::text, 40));
    game.txtNum = &scene.expose("txtNum", kit::addBoldLabel(digitCard, "txtNum", {0, 0, card, card},
                                                            "", 270, colours::black));

    // start() hides this panel and a wrong guess shows it. Its place stays reserved, so the guess
    // buttons below never move.
    auto& bomba = todo.add<DisplayObject>("bomba", Rect{margin, 510, innerWidth, 140},
                                          kit::roundedBox(theme::sideTwo, theme::corner));
    bomba.add<ImageElement>("dibujoBomba", Rect{24, 6, 128, 128}, "bomba", colours::white);
    // The text starts 16 past the picture (24 + 128 + 16 = 168), and taking 192 off the width
    // leaves 24 free on the right.
    kit::addBoldLabel(bomba, "textoBomba", {168, 0, innerWidth - 192, 140}, "\u00a1Bum! Perdiste",
                      48, theme::textOnAccent, Align::Left);
    game.bomba = &scene.expose("bomba", bomba);

    constexpr float guessTop = 670;
    auto& mayor = theme::addButton(todo, "botonMayor", {margin, guessTop, halfWidth, 160},
                                   "\u25b2 Mayor", theme::ButtonKind::Primary);
    mayor.captionStyle.size = 48;
    // The names bound here and for the other guess are the moves the hint engine recognises and
    // advises, so a rename must be made there too. From a 4, a following 7 adds a point after
    // mayor() and ends the game after menor().
    mayor.bind("mayor", [&game] { game.mayor(); });
    auto& menor =
        theme::addButton(todo, "botonMenor", {margin + halfWidth + 16, guessTop, halfWidth, 160},
                         "\u25bc Menor", theme::ButtonKind::Primary);
    menor.captionStyle.size = 48;
    menor.bind("menor", [&game] { game.menor(); });
    theme::addLabel(todo, "pista", {margin, guessTop + 176, innerWidth, 44},
                    "Un error y la partida termina", 28, theme::textMuted);
}

} // namespace

std::unique_ptr<Scene> makeMayorMenorScene(SceneContext& context) {
    return numbers::makeNumberScene<MayMen>(context, "MayorMenor", "Mayor o menor", "Otra partida",
                                            reglas, layOut);
}

} // namespace quince
