#pragma once

// One scene layout for every peg board: the cross drawn from the board's own
// geometry, a touch area per hole that stays pressable while the hole is empty,
// and in it the hole, its peg and the ring that marks an open pair.

#include "games/scene_kit.hpp"
#include "games/solitaire/peg_solitaire.hpp"
#include "games/solitaire/puzzle_screen.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace quince {

inline constexpr std::string_view pegRules =
    "Una ficha salta sobre una ficha vecina, en l\u00ednea recta por su fila o por su "
    "columna, y cae en el hoyo vac\u00edo que hay justo detr\u00e1s. La ficha saltada sale "
    "del tablero.\n\n"
    "Para saltar, toca el hoyo de la ficha y el hoyo vac\u00edo de destino, en cualquier "
    "orden. Los toques van de dos en dos: si un par de toques no forma un salto, no pasa "
    "nada y el toque siguiente empieza otro par. Un anillo blanco marca el primer toque "
    "del par.\n\n"
    "El reto: dejar una sola ficha, mejor a\u00fan en el centro. Arriba ves cu\u00e1ntas "
    "fichas quedan.\n\n"
    "Toca \u00abReglas\u00bb otra vez para volver al tablero.";

// The board's holes are bound, in hole order, to the game's `holeOperations`.
template <class G, std::size_t Holes, std::size_t Lines>
void layOutPegBoard(Scene& scene, DisplayObject& content, G& game,
                    const PegBoard<Holes, Lines>& board) {
    static_assert(G::holeOperations.size() == Holes, "an operation for every hole");
    const PuzzleScreen screen =
        addPuzzleScreen(scene, content, game, "Fichas en el tablero", pegRules);

    // As large as the screen's width allows, up to a comfortable touch target.
    constexpr float pad = 12;
    const auto side = static_cast<float>(board.side);
    const float cell = std::min(theme::touch, (Scene::width - 2 * (pad + 8)) / side);
    const float boardSide = side * cell + 2 * pad;
    auto& tablero = screen.todo.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, screen.boardTop, boardSide, boardSide});

    // The cross as two bars: the columns of the top arm and the rows that run the
    // whole width of the grid.
    std::int32_t armFirst = board.side, armLast = -1, barFirst = board.side, barLast = -1;
    for (const PegHole& hole : board.holes) {
        if (hole.row == 0) {
            armFirst = std::min(armFirst, hole.column);
            armLast = std::max(armLast, hole.column);
        }
        if (hole.column == 0) {
            barFirst = std::min(barFirst, hole.row);
            barLast = std::max(barLast, hole.row);
        }
    }
    const Look wood = kit::roundedBox(theme::surface, theme::corner);
    tablero.add<DisplayObject>("brazos",
                               Rect{static_cast<float>(armFirst) * cell, 0,
                                    static_cast<float>(armLast - armFirst + 1) * cell + 2 * pad,
                                    boardSide},
                               wood);
    tablero.add<DisplayObject>("barra",
                               Rect{0, static_cast<float>(barFirst) * cell, boardSide,
                                    static_cast<float>(barLast - barFirst + 1) * cell + 2 * pad},
                               wood);

    const auto centred = [cell](std::string elementName, DisplayObject& parent, float share,
                                Look look) -> DisplayObject& {
        const float size = cell * share;
        const float at = (cell - size) / 2;
        return parent.add<DisplayObject>(std::move(elementName), Rect{at, at, size, size}, look);
    };
    for (std::size_t i = 0; i < Holes; ++i) {
        const std::string number = std::to_string(i);
        const PegHole& hole = board.holes[i];
        auto& button = tablero.add<Button>(
            "hoyo" + number, Rect{pad + static_cast<float>(hole.column) * cell,
                                  pad + static_cast<float>(hole.row) * cell, cell, cell});
        kit::bindOperation(button, game, G::holeOperations[i]);
        kit::addRimInside(centred("fondo" + number, button, 0.42f, kit::disc(theme::background)),
                          cell * 0.04f);
        game.circulos[i] = &scene.expose(
            "circulos", i, centred("circulos" + number, button, 0.70f, kit::disc(theme::accent)));
        game.marcas[i] = &scene.expose(
            "marcas", i,
            centred("marcas" + number, button, 0.94f, kit::ring(theme::text, cell * 0.07f)));
    }

    game.txtcant = &scene.expose("txtcant", screen.count);
    const auto fin = kit::addMessageBanner(
        scene, screen.todo, "Fin", "txtFin",
        {theme::margin, screen.boardTop + boardSide + 16, Scene::width - 2 * theme::margin, 120},
        theme::accent, 34);
    game.Fin = &fin.banner;
    game.txtFin = &fin.text;
}

// A peg solitaire's scene; `name` is also the menu operation that loads it.
template <class G, std::size_t Holes, std::size_t Lines>
std::unique_ptr<Scene> makePegScene(SceneContext& context, std::string_view name,
                                    std::string_view title, const PegBoard<Holes, Lines>& board) {
    return kit::makeGameScene<G>(context, name, title, name,
                                 [&board](Scene& scene, G& game, DisplayObject& content) {
                                     layOutPegBoard(scene, content, game, board);
                                 });
}

} // namespace quince
