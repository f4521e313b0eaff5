#include "games/mill/mill_scene.hpp"

#include "games/mill/mill_lattice.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace quince {
namespace {

// Red and green differ in lightness and each carries its own mark, a cross on
// the dark red piece and a ring on the light green one, so that the two sides
// can be told apart without seeing the hues.
constexpr Colour red = Colour::bytes(211, 47, 47, 255);
constexpr Colour redMark = Colour::bytes(255, 235, 230, 255);
constexpr Colour green = Colour::bytes(129, 215, 110, 255);
constexpr Colour greenMark = Colour::bytes(20, 70, 25, 255);
// Lighter than the pieces, so that the banner's dark text stays readable.
constexpr Colour bannerRed = Colour::bytes(239, 83, 80, 255);
constexpr Colour boardLine = theme::textMuted;

using theme::margin;
constexpr float boardSide = Scene::width - 2 * margin;
// Neighbouring points of the inner square are one step apart: their touch
// targets meet without overlapping.
constexpr float step = theme::touch;
constexpr float inset = (boardSide - step * (millLatticeSize - 1)) / 2;
constexpr float pointSize = theme::touch;
constexpr float pieceSize = 70;

constexpr float turnTop = 12, turnHeight = 72;
constexpr float boardTop = turnTop + turnHeight + 12;
constexpr float promptTop = boardTop + boardSide + 20, promptHeight = 96;
constexpr float bannerTop = promptTop + promptHeight + 16, bannerHeight = 104;
constexpr float buttonsTop = bannerTop + bannerHeight + 22;
constexpr float halfWidth = (Scene::width - 3 * margin) / 2;

Point centreOf(std::size_t k) {
    return {inset + step * static_cast<float>(millLattice[k].column),
            inset + step * static_cast<float>(millLattice[k].row)};
}

// A square of side `size` centred in a parent of side `outer`.
Rect centred(float outer, float size) {
    const float at = (outer - size) / 2;
    return {at, at, size, size};
}

DisplayObject& addPiece(Button& point, std::string name, Colour colour) {
    return point.add<DisplayObject>(std::move(name), centred(pointSize, pieceSize),
                                    kit::disc(colour));
}

void addBoard(Scene& scene, DisplayObject& todo, MillGame& game) {
    static_assert(MillGame::pointOperations.size() == millPoints);
    auto& board = todo.add<DisplayObject>("tablero", Rect{margin, boardTop, boardSide, boardSide},
                                          kit::roundedBox(theme::surface, 28));
    // Each mill line is drawn from its first point to its last, so the picture
    // shows exactly the lines the game counts.
    for (std::size_t k = 0; k < millLines.size(); ++k) {
        const Point a = centreOf(static_cast<std::size_t>(millLines[k].front()));
        const Point b = centreOf(static_cast<std::size_t>(millLines[k].back()));
        const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        board.add<DisplayObject>("linea" + std::to_string(k),
                                 Rect{x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y},
                                 kit::line(boardLine, 6));
    }
    for (std::size_t k = 0; k < millPoints; ++k) {
        const Point c = centreOf(k);
        const std::string number = std::to_string(k);
        auto& point = board.add<Button>(
            "punto" + number, Rect{c.x - pointSize / 2, c.y - pointSize / 2, pointSize, pointSize});
        kit::bindOperation(point, game, MillGame::pointOperations[k]);
        point.add<DisplayObject>("marcaPunto" + number, centred(pointSize, 24),
                                 kit::disc(boardLine));

        auto& rojo = addPiece(point, "fRojo" + number, red);
        // The dark red is too near the board's blue to be found by; the light
        // green is not.
        kit::addRingAround(rojo, 3);
        rojo.add<DisplayObject>("cruz", centred(pieceSize, 30), kit::cross(redMark, 7));
        game.fRojo[k] = &scene.expose("fRojo", k, rojo);

        auto& verde = addPiece(point, "fVerde" + number, green);
        verde.add<DisplayObject>("anillo", centred(pieceSize, 34), kit::ring(greenMark, 6));
        game.fVerde[k] = &scene.expose("fVerde", k, verde);

        game.fElegida[k] =
            &scene.expose("fElegida", k,
                          point.add<DisplayObject>("fElegida" + number, centred(pointSize, 92),
                                                   kit::ring(theme::accent, 7)));
    }
}

std::string rules(std::string_view movingRule) {
    return std::string("Dos jugadores en el mismo tel\u00e9fono: ROJO (\u2715) y VERDE "
                       "(\u25ef). Empieza ROJO.\n\n"
                       "Poner: por turnos, cada uno pone sus 8 fichas en puntos libres.\n\n") +
           std::string(movingRule) +
           "\n\nMolino: tres fichas tuyas en una misma l\u00ednea. Al cerrar uno, toca una "
           "ficha del rival para quitarla.\n\n"
           "Gana quien deja al rival con 2 fichas.";
}

} // namespace

void layOutMillGame(Scene& scene, DisplayObject& content, MillGame& game,
                    std::string_view movingRule) {
    auto& todo = theme::addPanels(
        scene, content, game, {0, 0, Scene::width, content.rect.h},
        {margin, turnTop, Scene::width - 2 * margin, buttonsTop - turnTop - 22},
        {2 * margin + halfWidth, buttonsTop, halfWidth, theme::touch}, rules(movingRule));

    game.txtTurno = &scene.expose(
        "txtTurno", kit::addBoldLabel(todo, "txtTurno",
                                      {margin, turnTop, Scene::width - 2 * margin, turnHeight},
                                      "Turno de Poner: ROJO", 34, theme::text));

    addBoard(scene, todo, game);

    auto& prompt = todo.add<DisplayObject>(
        "goEliminar", Rect{margin, promptTop, Scene::width - 2 * margin, promptHeight},
        kit::roundedBox(theme::accent, theme::corner));
    game.goEliminar = &scene.expose("goEliminar", prompt);
    game.txtEliminar = &scene.expose(
        "txtEliminar", kit::addBoldLabel(prompt, "txtEliminar", {0, 0, prompt.rect.w, promptHeight},
                                         "", 32, theme::textOnAccent));

    // Not a field of the game's: the free-moving game can never be stuck, so
    // no play of it could ever show the notice, and the scene keeps it.
    auto& stuck = todo.add<DisplayObject>(
        "bloqueado", Rect{margin, bannerTop, Scene::width - 2 * margin, bannerHeight},
        kit::roundedBox(theme::accent, theme::corner));
    stuck.setShown(false);
    game.bloqueado = &stuck;
    game.txtBloqueado =
        &kit::addBoldLabel(stuck, "txtBloqueado", {16, 0, stuck.rect.w - 32, bannerHeight}, "", 30,
                           theme::textOnAccent);

    // The winner's banner lies under the finished board, which stays in sight
    // as it was won, in the band the removal prompt and the stuck notice use
    // (neither shows once the game is won); a tap anywhere on the board starts
    // the next game, as "Reiniciar" does.
    const Rect bannerRect{margin, promptTop, boardSide, buttonsTop - 22 - promptTop};
    const auto banner = [&](const std::string& name, std::string_view text, Colour colour) {
        auto& shown =
            todo.add<DisplayObject>(name, bannerRect, kit::roundedBox(colour, theme::corner));
        kit::addBoldLabel(shown, name + "Texto", {0, 24, bannerRect.w, 90}, text, 56,
                          theme::textOnAccent);
        theme::addLabel(shown, name + "Otra", {0, 118, bannerRect.w, 56},
                        "Toca el tablero para jugar otra", 30, theme::textOnAccent);
        shown
            .add<Button>(name + "Tocar",
                         Rect{margin - bannerRect.x, boardTop - bannerRect.y, boardSide, boardSide})
            .bind("start", [&game] { game.start(); });
        return &scene.expose(name, shown);
    };
    game.ganoRojo = banner("ganoRojo", "\u00a1Gana ROJO!", bannerRed);
    game.ganoVerde = banner("ganoVerde", "\u00a1Gana VERDE!", green);

    auto& again = theme::addButton(todo, "reiniciar", {margin, buttonsTop, halfWidth, theme::touch},
                                   "Reiniciar", theme::ButtonKind::Primary);
    again.bind("start", [&game] { game.start(); });
}

} // namespace quince
