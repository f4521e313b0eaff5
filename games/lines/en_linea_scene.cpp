#include "games/lines/en_linea.hpp"
#include "games/lines/rounds_card.hpp"
#include "games/lines/scenes.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <string>

namespace quince {
namespace {

// Green is the lighter of the two and carries a ring, red the darker one with a
// cross, so the pieces tell apart by lightness and by mark as well as by hue.
constexpr Colour verde = Colour::bytes(102, 187, 106, 255);
constexpr Colour verdeMarca = Colour::bytes(27, 94, 32, 255);
constexpr Colour rojo = Colour::bytes(229, 57, 53, 255);
constexpr Colour rojoMarca = Colour::bytes(255, 220, 220, 255);

constexpr std::string_view reglas =
    "Dos jugadores se turnan para dejar caer fichas: toca una columna y la ficha cae al "
    "lugar libre m\u00e1s bajo. Empieza el verde, ficha clara con un anillo; el rojo es la "
    "ficha oscura con una cruz.\n\n"
    "Gana la ronda quien junte cuatro fichas suyas en l\u00ednea: en vertical, en horizontal "
    "o en diagonal. Una columna llena no admite m\u00e1s fichas.\n\n"
    "\u00abNueva ronda\u00bb vac\u00eda el tablero y conserva los puntos; tras una victoria "
    "empieza quien perdi\u00f3.\n\n"
    "Toca \u00abReglas\u00bb otra vez para volver al juego.";

void layOut(Scene& scene, EnLinea& game, DisplayObject& content) {
    using theme::margin;
    constexpr float width = Scene::width - 2 * margin;
    constexpr float half = (Scene::width - 3 * margin) / 2;
    constexpr float panelHeight = 1000;

    // The board fills the middle; under it one banner place, then the buttons.
    constexpr float cell = 84;
    constexpr float gap = 8;
    constexpr float arrowZone = 56;
    constexpr float boardTop = 166 + arrowZone;
    constexpr float boardWidth = enLineaColumnas * cell + (enLineaColumnas + 1) * gap;
    constexpr float boardHeight = enLineaAltura * cell + (enLineaAltura + 1) * gap;
    constexpr float boardLeft = (Scene::width - boardWidth) / 2;
    constexpr float bannerTop = boardTop + boardHeight + 24;
    constexpr float buttonsTop = bannerTop + 134;
    auto& todo = theme::addPanels(scene, content, game, {0, 0, Scene::width, panelHeight},
                                  {margin, 16, width, buttonsTop - 32},
                                  {2 * margin + half, buttonsTop, half, theme::touch}, reglas);

    // Score cards: green on the left, red on the right.
    const auto scoreCard = [&](std::string_view field, float x, std::string_view caption,
                               Colour colour) -> TextLabel& {
        return scene.expose(std::string(field),
                            lines::addRoundsCard(todo, "marcador" + std::string(field), x, caption,
                                                 colour, std::string(field)));
    };
    game.puntaje1 = &scoreCard("puntaje1", margin, "Verde \u25ce", verde);
    game.puntaje2 = &scoreCard("puntaje2", 2 * margin + half, "Rojo \u2715", theme::redText);

    // The standing grid: a column is one tall touch area with an arrow above
    // the board, its six holes and the pieces that may fill them, place 0 at
    // the bottom.
    todo.add<DisplayObject>("tablero", Rect{boardLeft, boardTop, boardWidth, boardHeight},
                            kit::roundedBox(theme::surfaceRaised, 28));
    static_assert(EnLinea::columnOperations.size() == enLineaColumnas);
    for (std::int32_t c = 0; c < enLineaColumnas; ++c) {
        const float x = boardLeft + gap / 2 + static_cast<float>(c) * (cell + gap);
        auto& column =
            todo.add<Button>("columna" + std::to_string(c),
                             Rect{x, boardTop - arrowZone, cell + gap, arrowZone + boardHeight});
        kit::bindOperation(column, game, EnLinea::columnOperations[static_cast<std::size_t>(c)]);
        theme::addLabel(column, column.name() + "Flecha", {0, 0, cell + gap, arrowZone}, "\u25bc",
                        36, theme::textMuted);
        for (std::int32_t r = 0; r < enLineaAltura; ++r) {
            const auto k = static_cast<std::size_t>(enLineaAltura * c + r);
            const Rect place{
                gap / 2, arrowZone + gap + static_cast<float>(enLineaAltura - 1 - r) * (cell + gap),
                cell, cell};
            kit::addRimInside(column.add<DisplayObject>("hueco" + std::to_string(k), place,
                                                        kit::disc(theme::background)),
                              3);
            auto& green =
                column.add<DisplayObject>("Verde" + std::to_string(k), place, kit::disc(verde));
            green.add<DisplayObject>("marca", Rect{22, 22, cell - 44, cell - 44},
                                     kit::ring(verdeMarca, 7));
            game.Verde[k] = &scene.expose("Verde", k, green);
            auto& red =
                column.add<DisplayObject>("Rojo" + std::to_string(k), place, kit::disc(rojo));
            // The red is too near the board's blue to be found by; the green is not.
            kit::addRingAround(red, 3);
            red.add<DisplayObject>("marca", Rect{26, 26, cell - 52, cell - 52},
                                   kit::cross(rojoMarca, 8));
            game.Rojo[k] = &scene.expose("Rojo", k, red);
        }
    }

    // While the round goes on, whose turn it is, where the banner goes.
    game.textoTurno = &scene.expose("textoTurno", kit::addBoldLabel(todo, "textoTurno",
                                                                    {margin, bannerTop, width, 110},
                                                                    "", 40, theme::text));
    // Only one round can be won at a time, so both banners share a place.
    // While one is up, a tap on the finished board is the new round: the
    // columns take no piece then anyway.
    const auto banner = [&](std::string_view name, std::string_view text, Colour colour) {
        const Rect place{margin, bannerTop, width, 110};
        auto& shown = theme::addBanner(todo, std::string(name), place, text, colour);
        shown
            .add<Button>(std::string(name) + "Tocar",
                         Rect{0, boardTop - arrowZone - place.y, width,
                              place.y + place.h - (boardTop - arrowZone)})
            .bind("start", [&game] { game.start(); });
        return &scene.expose(std::string(name), shown);
    };
    game.Ganaste2 = banner("Ganaste2", "\u00a1Gana el verde! \u25ce", verde);
    game.Ganaste = banner("Ganaste", "\u00a1Gana el rojo! \u2715", rojo);

    // The new round lives on the play panel: the screen start it runs shows
    // that panel, so it is only offered while that panel is up.
    auto& round = theme::addButton(todo, "nuevaRonda", {margin, buttonsTop, half, theme::touch},
                                   "Nueva ronda", theme::ButtonKind::Primary);
    round.bind("start", [&game] { game.start(); });
}

} // namespace

std::unique_ptr<Scene> makeCuLineaScene(SceneContext& context) {
    return kit::makeGameScene<EnLinea>(context, "CuLinea", "Cuatro en l\u00ednea", "CuLinea",
                                       layOut);
}

} // namespace quince
