#include "games/claiming/reversi.hpp"
#include "games/claiming/scenes.hpp"
#include "games/claiming/score_card.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

namespace quince {
namespace {

// Player 2's square: the coral of the second side, which stands out from the
// cell by 3.5:1 where pure red gives 2.4.
constexpr Colour red = theme::sideTwo;

constexpr std::string_view rules =
    "Dos jugadores en un mismo tel\u00e9fono. Cada ronda empieza escondiendo cuatro bombas, "
    "que no se ven: el jugador 1 toca dos casillas sin que el otro mire, y despu\u00e9s el "
    "jugador 2 otras dos.\n\n"
    "Luego se turnan para destapar casillas, empezando por el jugador 1. Sus casillas quedan "
    "blancas y redondas; las del jugador 2, rojas y cuadradas.\n\n"
    "Quien destapa una bomba pierde la ronda y la suma a su marcador: gana quien junte "
    "menos. \u00abSiguiente ronda\u00bb vuelve a empezar.\n\n"
    "Toca \u00abReglas\u00bb otra vez para volver al juego.";

void layOut(Scene& scene, Reversi& game, DisplayObject& content) {
    using theme::margin;
    constexpr float inner = Scene::width - 2 * margin;
    constexpr float bottomRow = 980;
    auto& todo =
        theme::addPanels(scene, content, game, {0, 0, content.rect.w, content.rect.h},
                         {margin, 16, Scene::width - 2 * margin, bottomRow - 32},
                         {Scene::width - margin - 180, bottomRow, 180, theme::touch}, rules);

    // The head of the screen: the prompt while bombs are hidden, the bombs each
    // player stepped on while uncovering, with the bomb picture between them.
    constexpr Rect head{margin, 16, inner, 170};
    constexpr float card = 250;
    auto& puntaje = scene.expose("puntaje", todo.add<DisplayObject>("puntaje", head));
    game.puntaje = &puntaje;
    game.TxtPunt1 = &scene.expose(
        "TxtPunt1", claiming::addScoreCard(puntaje, "marcador1", {0, 0, card, head.h},
                                           "Jugador 1 \u25cf", colours::white, "TxtPunt1"));
    game.Txtpunt2 = &scene.expose(
        "Txtpunt2", claiming::addScoreCard(puntaje, "marcador2", {head.w - card, 0, card, head.h},
                                           "Jugador 2 \u25a0", theme::redText, "Txtpunt2"));
    theme::addLabel(puntaje, "bombasPisadas", {card, head.h - 40, head.w - 2 * card, 36}, "bombas",
                    26, theme::textMuted);
    game.bomba = &scene.expose(
        "bomba", todo.add<ImageElement>(
                     "bomba", Rect{head.x + card + 6, head.y, head.w - 2 * card - 12, head.h - 40},
                     "bomba", Colour::bytes(0, 0, 0, 0)));

    auto& confirmar = scene.expose(
        "confirmar",
        todo.add<DisplayObject>("confirmar", head, kit::roundedBox(theme::accent, theme::corner)));
    game.confirmar = &confirmar;
    kit::addBoldLabel(confirmar, "confirmarTitulo", {24, 14, head.w - 48, 44},
                      "\u00a1A esconder bombas sin mirar!", 32, theme::textOnAccent);
    theme::addLabel(confirmar, "confirmarAyuda", {24, 60, head.w - 48, 40},
                    "Una casilla por bomba: no se ven.", 28, theme::textOnAccent);
    theme::addLabel(confirmar, "confirmarQuedan", {24, 104, 420, 56}, "Bombas por esconder:", 32,
                    theme::textOnAccent, Align::Right);
    game.txtCont =
        &scene.expose("txtCont", kit::addBoldLabel(confirmar, "txtCont", {456, 100, 120, 64}, "4",
                                                   56, theme::textOnAccent, Align::Left));

    // Whose turn, to hide or to uncover.
    auto& turn = todo.add<DisplayObject>("turno", Rect{margin, 202, inner, 80},
                                         kit::roundedBox(theme::surface, theme::corner));
    theme::addLabel(turn, "turnoTexto", {0, 0, inner / 2 + 130, 80}, "Turno del jugador", 36,
                    theme::text, Align::Right);
    // The number is white or pure red, as the rules have it: on a near-black
    // box both read, where the card's blue would leave the red too faint.
    constexpr Rect number{inner / 2 + 140, 8, 96, 64};
    turn.add<DisplayObject>("turnoFondo", number,
                            kit::roundedBox(Colour::bytes(8, 9, 18, 255), 14));
    game.TxtTurno = &scene.expose(
        "TxtTurno", kit::addBoldLabel(turn, "TxtTurno", number, "1", 52, colours::white));

    // The 64 cells, numbered row by row. Each cell holds both its markers, a white
    // disc and a red square, so the two players differ in shape as well.
    constexpr float cell = 74;
    constexpr float gap = 6;
    constexpr float boardSide = 8 * cell + 9 * gap;
    auto& board = todo.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, 300, boardSide, boardSide},
        kit::roundedBox(theme::surface, 20));
    for (std::size_t k = 0; k < 64; ++k) {
        const float x = gap + static_cast<float>(k % 8) * (cell + gap);
        const float y = gap + static_cast<float>(k / 8) * (cell + gap);
        const std::string number = std::to_string(k);
        kit::addFrameFor(board, "celda" + number, {x, y, cell, cell}, 12, 2);
        auto& button = board.add<Button>("celda" + number, Rect{x, y, cell, cell},
                                         kit::roundedBox(theme::surfaceRaised, 12));
        const Operation<Reversi>& operation = Reversi::cellOperations[k];
        button.bind(std::string(operation.name), [&game, press = operation.press, k] {
            (game.*press)();
            game.notarToque(static_cast<std::int32_t>(k));
        });
        game.Bla[k] = &scene.expose("Bla", k,
                                    button.add<DisplayObject>("Bla" + number, Rect{13, 13, 48, 48},
                                                              kit::disc(colours::white)));
        game.Roj[k] = &scene.expose("Roj", k,
                                    button.add<DisplayObject>("Roj" + number, Rect{15, 15, 44, 44},
                                                              kit::roundedBox(red, 6)));
        auto& bum = button.add<DisplayObject>("Estalla" + number, Rect{0, 0, cell, cell},
                                              kit::roundedBox(theme::accent, 12));
        bum.add<ImageElement>("Estalla" + number + "Bomba", Rect{9, 9, 56, 56}, "bomba",
                              colours::white);
        bum.setShown(false);
        // Not a field: which of the 64 it is, the banner's text says as well.
        game.Estalla[k] = &bum;
    }

    // Over the turn, once a bomb goes off.
    const auto bum = kit::addMessageBanner(scene, todo, "Bum", "txtBum", {margin, 202, inner, 80},
                                           theme::sideTwo, 28);
    game.Bum = &bum.banner;
    game.txtBum = &bum.text;

    auto& next = theme::addButton(todo, "siguiente", {margin, bottomRow, inner - 196, theme::touch},
                                  "Siguiente ronda", theme::ButtonKind::Primary);
    next.bind("Siguiente", [&game] { game.Siguiente(); });
}

} // namespace

std::unique_ptr<Scene> makeReversiScene(SceneContext& context) {
    return kit::makeGameScene<Reversi>(context, "Reversi", "La bomba", "LaBobma", layOut);
}

} // namespace quince
