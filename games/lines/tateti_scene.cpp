#include "games/lines/scenes.hpp"
#include "games/lines/tateti.hpp"
#include "shell/theme.hpp"

namespace quince {

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>("Tateti");
    auto& game = scene->makeGame<Tateti>();
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& content = theme::addGameFrame(*scene, cambio, "Tatet\u00ed", "Tateti");

    using theme::margin;
    constexpr float half = (Scene::width - 3 * margin) / 2;

    // Score cards: crosses on the left, circles on the right, each in its colour.
    const auto scoreCard = [&](int side, float x, std::string_view caption, Colour colour) {
        auto& card =
            content.add<DisplayObject>("marcador" + std::to_string(side), Rect{x, 16, half, 130},
                                       Look{Shape::RoundedBox, theme::surface, 0, 24});
        theme::addLabel(card, card.name() + "Nombre", {0, 10, half, 40}, caption, 30, colour,
                        Align::Centre, true);
        game.Puntaje[side] = &scene->expose("Puntaje", side,
                                            theme::addLabel(card, "Puntaje" + std::to_string(side),
                                                            {0, 50, half, 76}, "0", 64, theme::text,
                                                            Align::Centre, true));
    };
    scoreCard(0, margin, "Cruces \u2715", theme::sideTwo);
    scoreCard(1, 2 * margin + half, "C\u00edrculos \u25ef", theme::sideOne);

    // The board, cells numbered row by row; each cell holds both its markers.
    constexpr float cell = 200;
    constexpr float gap = 16;
    constexpr float boardSide = 3 * cell + 4 * gap;
    auto& board = content.add<DisplayObject>(
        "tablero", Rect{(Scene::width - boardSide) / 2, 166, boardSide, boardSide},
        Look{Shape::RoundedBox, theme::surface, 0, 28});
    static constexpr std::array<void (Tateti::*)(), 9> cellOps{
        &Tateti::circulo1, &Tateti::circulo2, &Tateti::circulo3,
        &Tateti::circulo4, &Tateti::circulo5, &Tateti::circulo6,
        &Tateti::circulo7, &Tateti::circulo8, &Tateti::circulo9};
    for (std::size_t k = 0; k < 9; ++k) {
        const float x = gap + static_cast<float>(k % 3) * (cell + gap);
        const float y = gap + static_cast<float>(k / 3) * (cell + gap);
        auto& button =
            theme::addButton(board, "celda" + std::to_string(k + 1), {x, y, cell, cell}, "");
        const auto op = cellOps[k];
        button.bind("circulo" + std::to_string(k + 1), [&game, op] { (game.*op)(); });
        game.Circulo[k] = &scene->expose(
            "Circulo", k,
            button.add<DisplayObject>("Circulo" + std::to_string(k), Rect{34, 34, 132, 132},
                                      Look{Shape::Ring, theme::sideOne, 22}));
        game.Cruz[k] = &scene->expose(
            "Cruz", k,
            button.add<DisplayObject>("Cruz" + std::to_string(k), Rect{42, 42, 116, 116},
                                      Look{Shape::Cross, theme::sideTwo, 24}));
    }

    // One banner per side, under that side's score card.
    const float bannerTop = 166 + boardSide + 24;
    game.Ganaste = &scene->expose(
        "Ganaste", theme::addBanner(content, "Ganaste", {margin, bannerTop, half, 120},
                                    "\u00a1Ganan las cruces!", theme::sideTwo));
    game.Ganaste2 = &scene->expose(
        "Ganaste2", theme::addBanner(content, "Ganaste2", {2 * margin + half, bannerTop, half, 120},
                                     "\u00a1Ganan los c\u00edrculos!", theme::sideOne));

    auto& next = theme::addButton(
        content, "siguiente", {margin, bannerTop + 144, Scene::width - 2 * margin, theme::touch},
        "Siguiente ronda", theme::ButtonKind::Primary);
    next.bind("Siguiente", [&game] { game.Siguiente(); });
    return scene;
}

} // namespace quince
