#include "games/lines/marks_scene.hpp"
#include "games/lines/scenes.hpp"
#include "games/lines/tateti.hpp"
#include "shell/theme.hpp"

namespace quince {

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>("Tateti");
    auto& game = scene->makeGame<Tateti>();
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& content = theme::addGameFrame(*scene, cambio, "Tatet\u00ed", "Tateti");

    static constexpr std::array<void (Tateti::*)(), 9> cellOps{
        &Tateti::circulo1, &Tateti::circulo2, &Tateti::circulo3,
        &Tateti::circulo4, &Tateti::circulo5, &Tateti::circulo6,
        &Tateti::circulo7, &Tateti::circulo8, &Tateti::circulo9};
    layOutMarksBoard(*scene, content, game, cellOps, 200, 16, &Tateti::Ganaste);
    return scene;
}

} // namespace quince
