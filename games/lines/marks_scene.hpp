#pragma once

#include "games/lines/rounds_card.hpp"
#include "games/scene_kit.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quince {

// The screen of a circles-and-crosses game below the top bar: a score card per
// side, the square board with both markers in every cell, a banner per side and
// the next-round button. The games differ in the board's size and in which of
// their two banners belongs to crosses, hence `crossesBanner`.
template <class G>
void layOutMarksBoard(Scene& scene, DisplayObject& screen, G& game, float cell, float gap,
                      DisplayObject* G::*crossesBanner, std::string_view rules) {
    constexpr std::size_t Cells = G::cellOperations.size();
    constexpr std::size_t Side = [] {
        std::size_t side = 1;
        while (side * side < Cells)
            ++side;
        return side;
    }();
    static_assert(Side * Side == Cells, "the board is square");
    using theme::margin;
    constexpr float half = (Scene::width - 3 * margin) / 2;
    const float boardSide = static_cast<float>(Side) * cell + static_cast<float>(Side + 1) * gap;
    const float bannerTop = 166 + boardSide + 24;
    const float buttonsTop = bannerTop + 144;
    DisplayObject& content = kit::addRulesOfTheScene(
        screen, rules, {margin, 16, Scene::width - 2 * margin, buttonsTop - 32},
        {2 * margin + half, buttonsTop, half, theme::touch});

    // Score cards: crosses on the left, circles on the right, each in its colour.
    const auto scoreCard = [&](std::size_t side, float x, std::string_view caption, Colour colour) {
        const std::string number = std::to_string(side);
        game.Puntaje[side] =
            &scene.expose("Puntaje", side,
                          lines::addRoundsCard(content, "marcador" + number, x, caption, colour,
                                               "Puntaje" + number));
    };
    scoreCard(0, margin, "Cruces \u2715", theme::sideTwo);
    scoreCard(1, 2 * margin + half, "C\u00edrculos \u25ef", theme::sideOne);

    // The board, cells numbered row by row; each cell holds both its markers,
    // sized to the cell.
    auto& board = content.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, 166, boardSide, boardSide},
        kit::roundedBox(theme::surface, 28));
    for (std::size_t k = 0; k < Cells; ++k) {
        const float x = gap + static_cast<float>(k % Side) * (cell + gap);
        const float y = gap + static_cast<float>(k / Side) * (cell + gap);
        const std::string name = "celda" + std::to_string(k + 1);
        kit::addFrameFor(board, name, {x, y, cell, cell}, theme::corner, 3);
        auto& button = theme::addButton(board, name, {x, y, cell, cell}, "");
        kit::bindOperation(button, game, G::cellOperations[k]);
        const auto marker = [&](std::string_view field, float inset, Look look) -> DisplayObject& {
            return scene.expose(field, k,
                                button.add<DisplayObject>(
                                    std::string(field) + std::to_string(k),
                                    Rect{inset, inset, cell - 2 * inset, cell - 2 * inset}, look));
        };
        game.Circulo[k] = &marker("Circulo", cell * 0.17f, kit::ring(theme::sideOne, cell * 0.11f));
        game.Cruz[k] = &marker("Cruz", cell * 0.21f, kit::cross(theme::sideTwo, cell * 0.12f));
    }

    // Under the board, while the round goes on, whose turn it is; the
    // winner's banner takes that place.
    game.textoTurno = &scene.expose(
        "textoTurno", kit::addBoldLabel(content, "textoTurno",
                                        {margin, bannerTop, Scene::width - 2 * margin, 120}, "", 40,
                                        theme::text));
    // One banner per side, both in one place as only one round is won at a
    // time, wide enough for its text on one line. While it is up, a
    // tap on the finished board starts the next round, so that no mark is
    // drawn over the marks of the round just won.
    const Rect boardArea = board.rect;
    const auto banner = [&](DisplayObject* G::*field, std::string_view name) {
        const bool crosses = field == crossesBanner;
        const Rect place{margin, bannerTop, Scene::width - 2 * margin, 120};
        auto& shown =
            theme::addBanner(content, std::string(name), place,
                             crosses ? "\u00a1Ganan las cruces!" : "\u00a1Ganan los c\u00edrculos!",
                             crosses ? theme::sideTwo : theme::sideOne);
        shown
            .add<Button>(std::string(name) + "Tocar",
                         Rect{boardArea.x - place.x, boardArea.y - place.y, boardArea.w,
                              place.y + place.h - boardArea.y})
            .bind("Siguiente", [&game] { game.Siguiente(); });
        game.*field = &scene.expose(std::string(name), shown);
    };
    banner(&G::Ganaste, "Ganaste");
    banner(&G::Ganaste2, "Ganaste2");

    auto& next = theme::addButton(content, "siguiente", {margin, buttonsTop, half, theme::touch},
                                  "Siguiente ronda", theme::ButtonKind::Primary);
    next.captionStyle.size = 34; // the longest caption of any half-width key
    next.bind("Siguiente", [&game] { game.Siguiente(); });
}

// The rules of a circles-and-crosses game whose lines hold `count` marks
// ("tres", "cuatro"), in our own words.
inline std::string marksRules(std::string_view count) {
    return "Dos jugadores se turnan: los c\u00edrculos abren la primera ronda y luego el turno "
           "alterna. En tu turno, toca una casilla vac\u00eda para poner tu marca.\n\n"
           "Gana la ronda quien alinea " +
           std::string(count) +
           " marcas en una fila, una columna o una diagonal. El marcador cuenta las rondas de "
           "cada lado.\n\n"
           "Tocar tu propia marca pasa el turno; una marca del rival no hace nada.\n\n"
           "Tras una victoria, toca el tablero o \u00abSiguiente ronda\u00bb; si el tablero se "
           "llena sin l\u00ednea, \u00abSiguiente ronda\u00bb lo vac\u00eda.\n\n"
           "Toca \u00abReglas\u00bb para volver al juego.";
}

// A circles-and-crosses game's scene, its cells `cell` units a side with `gap`
// between them; `name` is also the menu operation that loads it.
template <class G>
std::unique_ptr<Scene> makeMarksScene(SceneContext& context, std::string_view name,
                                      std::string_view title, float cell, float gap,
                                      DisplayObject* G::*crossesBanner, std::string rules) {
    return kit::makeGameScene<G>(
        context, name, title, name, [=](Scene& scene, G& game, DisplayObject& content) {
            layOutMarksBoard(scene, content, game, cell, gap, crossesBanner, rules);
        });
}

} // namespace quince
