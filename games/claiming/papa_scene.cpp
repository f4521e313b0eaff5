#include "games/claiming/papa.hpp"
#include "games/claiming/scenes.hpp"
#include "games/claiming/score_card.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <string>

namespace quince {
namespace {

constexpr std::string_view rules =
    "Dos jugadores en un mismo tel\u00e9fono, azul y rojo; empieza el azul.\n\n"
    "Por turnos, cada uno traza una l\u00ednea entre dos puntos vecinos. Quien cierra el "
    "cuarto lado de una caja se la queda, se pinta de su color y vuelve a jugar; si no "
    "cierra ninguna, le toca al otro. Una l\u00ednea puede cerrar dos cajas a la vez.\n\n"
    "Cuando las 25 cajas tienen due\u00f1o, gana quien tenga m\u00e1s. \u00abNueva\u00bb "
    "empieza otra partida.\n\n"
    "Las cajas azules llevan un c\u00edrculo y las rojas una cruz. Toca \u00abReglas\u00bb "
    "otra vez para volver al juego.";

// The board's geometry, in design units: boxes of `box` units a side. A line's
// touch area is two crossed bars around its middle, one along the line and one
// across it. Both stay inside the diamond between the line's two dots and the
// centres of its boxes, so no two lines' areas overlap and a tap that misses
// the drawn line by a finger's width still reaches it.
constexpr float box = 128;
constexpr float arm = 24;              // half the thickness of each bar
constexpr float reach = box / 2 - arm; // half the length of each bar
constexpr float drawnLength = box - 24;

// Faint beside a drawn line, which is white and thicker, yet 3:1 on the
// ground, so that where a line can go is seen.
constexpr Colour guide = Colour::bytes(110, 116, 170, 255);

constexpr Rect around(Point middle, float halfWidth, float halfHeight) {
    return {middle.x - halfWidth, middle.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

constexpr Rect relativeTo(const Rect& parent, Rect r) {
    r.x -= parent.x;
    r.y -= parent.y;
    return r;
}

// One line: its two touch bars, both bound to the line's operation, the faint
// guide of where it can go and, over it, the marker that shows it drawn.
// Gives the marker.
DisplayObject& addLine(DisplayObject& board, const std::string& name, Point middle, bool horizontal,
                       Papa& game, const Operation<Papa>& operation) {
    const Rect along = horizontal ? around(middle, reach, arm) : around(middle, arm, reach);
    const Rect across = horizontal ? around(middle, arm, reach) : around(middle, reach, arm);
    const Rect line = horizontal ? Rect{middle.x - drawnLength / 2, middle.y, drawnLength, 0}
                                 : Rect{middle.x, middle.y - drawnLength / 2, 0, drawnLength};
    auto& button = board.add<Button>(name, along);
    kit::bindOperation(button, game, operation);
    kit::bindOperation(button.add<Button>(name + "Cruce", relativeTo(along, across)), game,
                       operation);
    button.add<DisplayObject>(name + "Guia", relativeTo(along, line), kit::line(guide, 4));
    return button.add<DisplayObject>(name + "Trazo", relativeTo(along, line),
                                     kit::line(theme::text, 10));
}

void layOut(Scene& scene, Papa& game, DisplayObject& content) {
    using theme::margin;
    constexpr float bottomRow = 980;
    auto& todo = theme::addPanels(scene, content, game, {0, 0, content.rect.w, content.rect.h},
                                  {margin, 16, Scene::width - 2 * margin, bottomRow - 32},
                                  {(Scene::width - 240) / 2, bottomRow, 240, theme::touch}, rules);

    // Blue's boxes on the left, red's on the right, whose turn between them on a
    // light card, where pure blue and pure red both read well.
    constexpr float card = 200;
    constexpr float cardTop = 16;
    constexpr float cardHeight = 150;
    game.PuntajeAzul = &scene.expose(
        "PuntajeAzul",
        claiming::addScoreCard(todo, "marcadorAzul", {margin, cardTop, card, cardHeight},
                               "Azul \u25ef", theme::sideOne, "PuntajeAzul"));
    game.PuntajeRojo = &scene.expose(
        "PuntajeRojo",
        claiming::addScoreCard(todo, "marcadorRojo",
                               {Scene::width - margin - card, cardTop, card, cardHeight},
                               "Rojo \u2715", theme::sideTwo, "PuntajeRojo"));
    game.txtTurno = &scene.expose(
        "txtTurno", kit::addCaptionedNumber(
                        todo, {.name = "turno",
                               .rect = {(Scene::width - card) / 2, cardTop, card, cardHeight},
                               .bands = claiming::cardBands,
                               .caption = "Turno",
                               .captionColour = theme::textOnAccent,
                               .numberName = "txtTurno",
                               .number = "1",
                               .numberColour = colours::blue,
                               .cardColour = theme::text,
                               .captionName = "turnoTexto"}));

    // Row 0 at the top, column 0 on the left.
    constexpr float boardSide = 5 * box;
    auto& board = todo.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, 230, boardSide, boardSide});
    const auto corner = [](std::size_t row, std::size_t column) {
        return Point{static_cast<float>(column) * box, static_cast<float>(row) * box};
    };

    // The fills come first, under the lines. Each carries its side's mark, a ring
    // or a cross, so the owner reads without the colour.
    constexpr float inset = 12;
    for (std::size_t d = 0; d < 25; ++d) {
        const Point at = corner(d / 5, d % 5);
        const Rect fill{at.x + inset, at.y + inset, box - 2 * inset, box - 2 * inset};
        const Rect mark{28, 28, fill.w - 56, fill.h - 56};
        auto& blue = board.add<DisplayObject>("Azul" + std::to_string(d), fill,
                                              kit::roundedBox(theme::sideOne, 12));
        blue.add<DisplayObject>("Azul" + std::to_string(d) + "Marca", mark,
                                kit::ring(theme::background, 10));
        game.Azul[d] = &scene.expose("Azul", d, blue);
        auto& red = board.add<DisplayObject>("Rojo" + std::to_string(d), fill,
                                             kit::roundedBox(theme::sideTwo, 12));
        red.add<DisplayObject>("Rojo" + std::to_string(d) + "Marca", mark,
                               kit::cross(theme::background, 10));
        game.Rojo[d] = &scene.expose("Rojo", d, red);
    }

    // Horizontal line 6c + k runs along column c at the top of row k; vertical
    // line 6r + k along row r at the left of column k.
    for (std::size_t k = 0; k < 30; ++k) {
        const std::size_t run = k / 6;
        const std::size_t edge = k % 6;
        const std::string number = std::to_string(k);
        const Point h = corner(edge, run);
        game.Horizontal[k] =
            &scene.expose("Horizontal", k,
                          addLine(board, "lineaHorizontal" + number, {h.x + box / 2, h.y}, true,
                                  game, Papa::horizontalOperations[k]));
        const Point v = corner(run, edge);
        game.Vertical[k] =
            &scene.expose("Vertical", k,
                          addLine(board, "lineaVertical" + number, {v.x, v.y + box / 2}, false,
                                  game, Papa::verticalOperations[k]));
    }

    // The dots go on top, so that lines seem to run between them.
    constexpr float dot = 20;
    for (std::size_t row = 0; row <= 5; ++row) {
        for (std::size_t column = 0; column <= 5; ++column) {
            const Point at = corner(row, column);
            board.add<DisplayObject>("punto" + std::to_string(6 * row + column),
                                     Rect{at.x - dot / 2, at.y - dot / 2, dot, dot},
                                     kit::disc(theme::textMuted));
        }
    }

    theme::addLabel(todo, "ayuda", {margin, 230 + boardSide + 36, Scene::width - 2 * margin, 44},
                    "Toca entre dos puntos para trazar.", 30, theme::textMuted);
    const auto fin = kit::addMessageBanner(
        scene, todo, "Fin", "txtFin", {margin, 230 + boardSide + 14, Scene::width - 2 * margin, 88},
        theme::accent, 40);
    game.Fin = &fin.banner;
    game.txtFin = &fin.text;
    // At the end the turn gives way to the result: while the banner shows, a
    // card over the turn's says the game is over, where "Turno 2" stood.
    const Rect turnCard{(Scene::width - card) / 2, cardTop, card, cardHeight};
    auto& over = fin.banner.add<DisplayObject>(
        "FinTurno",
        Rect{turnCard.x - fin.banner.rect.x, turnCard.y - fin.banner.rect.y, card, cardHeight},
        kit::roundedBox(theme::text, theme::corner));
    kit::addBoldLabel(over, "FinTurnoTexto", {0, 0, card, cardHeight}, "Fin", 56,
                      theme::textOnAccent);
}

} // namespace

std::unique_ptr<Scene> makePapaScene(SceneContext& context) {
    return kit::makeGameScene<Papa>(context, "Papa", "Puntos y cajas", "Papa", layOut);
}

} // namespace quince
