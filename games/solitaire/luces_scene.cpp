/*
 * Builds the lights-out screen and wires it to the game object. The shared opening makes the
 * `Luces` game and then calls `layOut`, which draws the board and stores pointers to the lights,
 * the counter and the end banner in the game's fields. `Luces::refresh` dereferences those
 * pointers without a null check, so the layout must fill every one before the first refresh. A tap
 * runs the bound operation, and the refresh then only shows or hides what was built here.
 */
#include "games/scene_kit.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/puzzle_screen.hpp"
#include "games/solitaire/scenes.hpp"
#include "shell/theme.hpp"

#include <string>
#include <string_view>

namespace quince {
namespace {

constexpr std::string_view rules =
    "Cada toque cambia la luz tocada y sus vecinas de arriba, de abajo, de la izquierda y "
    "de la derecha: las encendidas se apagan y las apagadas se encienden. Las luces del "
    "borde tienen menos vecinas, porque el tablero no da la vuelta.\n\n"
    "Al empezar, cada luz queda encendida o apagada al azar. El reto: apagarlas todas con "
    "los menos toques posibles. No todos los comienzos lo permiten; \u00abNueva\u00bb "
    "reparte otro. Arriba ves cu\u00e1ntos toques llevas.\n\n"
    "Toca \u00abReglas\u00bb otra vez para volver al tablero.";

constexpr Colour lit = Colour::bytes(255, 213, 79, 255);
constexpr Colour glow = Colour::bytes(255, 248, 214, 255);

void layOut(Scene& scene, Luces& game, DisplayObject& content) {
    const PuzzleScreen screen = addPuzzleScreen(scene, content, game, "Toques", rules);

    constexpr float cell = 120;
    constexpr float gap = 12;
    // Six gaps for five cells: four between them and one at each outer side, so 5 * 120 + 6 * 12 =
    // 672.
    constexpr float boardSide = 5 * cell + 6 * gap;
    auto& tablero = screen.todo.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, screen.boardTop, boardSide, boardSide},
        kit::roundedBox(theme::surface, theme::corner));

    // A lit light is a bright filled square with a glowing centre, an unlit one a
    // dark square with a bulb outline: they differ in shape and in lightness.
    constexpr float bulb = 56;
    constexpr Rect centre{(cell - bulb) / 2, (cell - bulb) / 2, bulb, bulb};
    const Look square = kit::roundedBox(lit, 18);
    for (std::size_t i = 0; i < 25; ++i) {
        const std::string number = std::to_string(i);
        // Row-major order, matching the numbering in `vecindades`: light 7 is column 2, row 1, at
        // x = 12 + 2 * 132 = 276 and y = 12 + 132 = 144.
        auto& button = tablero.add<Button>(
            "luz" + number, Rect{gap + static_cast<float>(i % 5) * (cell + gap),
                                 gap + static_cast<float>(i / 5) * (cell + gap), cell, cell});
        kit::bindOperation(button, game, Luces::lightOperations[i]);

        auto& on = button.add<DisplayObject>("Amarillo" + number, Rect{0, 0, cell, cell}, square);
        on.add<DisplayObject>("brillo" + number, centre, kit::disc(glow));
        game.Amarillo[i] = &scene.expose("Amarillo", i, on);

        // Covers the same square as the lit look; `refresh` shows one of the two, by `Estado[i]`.
        auto& off = button.add<DisplayObject>("Blanco" + number, Rect{0, 0, cell, cell},
                                              kit::roundedBox(theme::surfaceRaised, 18));
        off.add<DisplayObject>("bombilla" + number, centre, kit::ring(theme::textMuted, 5));
        game.Blanco[i] = &scene.expose("Blanco", i, off);
    }

    game.txtPuntaje = &scene.expose("txtPuntaje", screen.count);
    // Starts hidden; `refresh` shows it and writes its text once all lights are off.
    const auto fin = kit::addMessageBanner(
        scene, screen.todo, "Fin", "txtFin",
        {theme::margin, screen.boardTop + boardSide + 24, Scene::width - 2 * theme::margin, 110},
        theme::win, 40);
    game.Fin = &fin.banner;
    game.txtFin = &fin.text;
}

} // namespace

std::unique_ptr<Scene> makeLucesScene(SceneContext& context) {
    // `Luces` keeps a reference to the clock, which must therefore outlive the game.
    return kit::makeGameScene<Luces>(context, "Luces", "Luces", "Luces", layOut, context.clock);
}

} // namespace quince
