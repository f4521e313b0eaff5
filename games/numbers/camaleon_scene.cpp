/*
 * Builds the code breaker's screen and wires it to the game object. The layout function creates
 * the typing field, the button, the end banner and the table of guess rows, and stores pointers to
 * those the game changes in its public fields. From then on the game writes to these elements
 * itself: a press runs Generar, which fills one row, and refresh handles the banner. The pointers
 * must be set before start() runs, since it writes to every row's labels without checking them.
 */
#include "games/numbers/camaleon.hpp"
#include "games/numbers/number_scene.hpp"
#include "games/numbers/scenes.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

#include <array>
#include <string>

namespace quince {
namespace {

// The count of eight tries is also written out in Camaleon, which stops at Cont == 8, so the two
// must change together.
constexpr std::string_view reglas =
    "Adivina el c\u00f3digo secreto: cuatro cifras distintas, del 0 al 9.\n\n"
    "Escribe cuatro cifras y toca \u00abProbar\u00bb (o la tecla Intro). Cada intento llena una "
    "fila:\n"
    "\u2022 Bien: cifras en su lugar.\n"
    "\u2022 Maso: cifras del c\u00f3digo que est\u00e1n en otro lugar.\n"
    "\u2022 Mal: las dem\u00e1s.\n\n"
    "La fila que acierta el c\u00f3digo se pone verde. Tienes ocho intentos; tras el "
    "octavo, el c\u00f3digo aparece en el recuadro.\n\n"
    "\u00abNuevo c\u00f3digo\u00bb empieza otra partida. Toca \u00abReglas\u00bb para volver al "
    "juego.";

// A guess row until it matches the code.
constexpr Colour colorIntento = theme::text;

// Columns of a row, left to right: its number, the guess as typed, the three counts.
struct Column {
    float x, w;
};
constexpr Column numberColumn{0, 48};
constexpr Column guessColumn{48, 356};
// Each column starts where the one before ends: 48 + 356 = 404, 404 + 84 = 488, 488 + 84 = 572.
// Widening one means moving those after it.
constexpr std::array<Column, 3> countColumns{{{404, 84}, {488, 84}, {572, 84}}};
// Headings, colours and columns share one index, and the row loop below relies on the order Bien,
// Maso, Mal.
constexpr std::array<std::string_view, 3> countHeadings{"Bien", "Maso", "Mal"};
constexpr std::array<Colour, 3> countColours{theme::win, theme::accent, theme::textMuted};

void layOut(Scene& scene, Camaleon& game, DisplayObject& todo) {
    using numbers::innerWidth;
    using theme::margin;
    // Where the guess is typed, across the screen so that twelve of the widest
    // letters fit; Enter presses Probar.
    auto& ingreso =
        todo.add<InputField>("Ingreso", Rect{margin, 0, innerWidth, 100},
                             TextStyle{.size = 44, .align = Align::Left, .bold = true}, theme::text,
                             kit::roundedBox(theme::surfaceRaised, theme::corner));
    // Generar needs at least four characters and scores only the first four; the row shows all
    // that was typed.
    ingreso.maxLength = 12;
    // Must be the same name the button binds below.
    ingreso.submitOperation = "Generar";
    ingreso.digits = true;
    game.Ingreso = &scene.expose("Ingreso", ingreso);
    constexpr float submitWidth = 220;
    theme::addLabel(todo, "pista", {margin, 116, innerWidth - submitWidth - 16, theme::touch},
                    "Cuatro cifras distintas,\nocho intentos", 28, theme::textMuted, Align::Left);
    theme::addButton(todo, "probar",
                     {margin + innerWidth - submitWidth, 116, submitWidth, theme::touch}, "Probar",
                     theme::ButtonKind::Primary)
        .bind("Generar", [&game] { game.Generar(); });

    // Takes the same rectangle as the "pista" label; refresh shows it once the code is found or
    // the eight tries are spent.
    const auto fin = kit::addMessageBanner(
        scene, todo, "Fin", "txtFin", {margin, 116, innerWidth - submitWidth - 16, theme::touch},
        theme::accent, 30);
    game.Fin = &fin.banner;
    game.txtFin = &fin.text;

    constexpr float headTop = 222;
    kit::addBoldLabel(todo, "encabezadoIntento",
                      {margin + guessColumn.x, headTop, guessColumn.w, 44}, "Intento", 28,
                      theme::textMuted, Align::Left);
    // A heading may spill a little past its narrow column, never onto the next one's.
    for (std::size_t c = 0; c < countColumns.size(); ++c) {
        kit::addBoldLabel(todo, "encabezado" + std::string(countHeadings[c]),
                          {margin + countColumns[c].x - 8, headTop, countColumns[c].w + 16, 44},
                          countHeadings[c], 26, countColours[c]);
    }

    // Eight rows, the first guess at the top.
    constexpr float rowHeight = 80;
    // Rows are 86 apart: the first starts at 268, just under the headings, which end at 266, and
    // the last runs from 870 to 950.
    constexpr float rowGap = 6;
    for (std::size_t r = 0; r < 8; ++r) {
        // Element names count from 0, while the number the player sees counts from 1.
        const std::string n = std::to_string(r);
        auto& row = todo.add<DisplayObject>(
            "fila" + n,
            Rect{margin, 268 + static_cast<float>(r) * (rowHeight + rowGap), innerWidth, rowHeight},
            kit::roundedBox(theme::surface, 16));
        theme::addLabel(row, "numeroFila" + n, {numberColumn.x, 0, numberColumn.w, rowHeight},
                        std::to_string(r + 1), 28, theme::textMuted);
        game.txtNumero[r] = &scene.expose(
            "txtNumero", r,
            kit::addBoldLabel(row, "txtNumero" + n, {guessColumn.x, 0, guessColumn.w, rowHeight},
                              "", 34, colorIntento, Align::Left));
        std::array<TextLabel*, 3> counts{};
        for (std::size_t c = 0; c < countColumns.size(); ++c) {
            counts[c] = &kit::addBoldLabel(row, std::string(countHeadings[c]) + n,
                                           {countColumns[c].x, 0, countColumns[c].w, rowHeight}, "",
                                           40, countColours[c]);
        }
        // Matched by position with countHeadings: reordering the headings alone would put counts
        // under the wrong one.
        game.txtBien[r] = &scene.expose("txtBien", r, *counts[0]);
        game.txtMaso[r] = &scene.expose("txtMaso", r, *counts[1]);
        game.txtMal[r] = &scene.expose("txtMal", r, *counts[2]);
    }
}

} // namespace

std::unique_ptr<Scene> makeNumero4Scene(SceneContext& context) {
    // The colour passed here is the one the rows are drawn in, so a row turned green gets its
    // first look back in a new game.
    return numbers::makeNumberScene<Camaleon>(context, "Numero4", "C\u00f3digo secreto",
                                              "Nuevo c\u00f3digo", reglas, layOut, colorIntento);
}

} // namespace quince
