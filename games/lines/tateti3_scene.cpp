#include "games/lines/marks_scene.hpp"
#include "games/lines/scenes.hpp"
#include "games/lines/tateti3.hpp"
#include "shell/theme.hpp"

namespace quince {

std::unique_ptr<Scene> makeTateti5Scene(SceneContext& context) {
    auto scene = std::make_unique<Scene>("Tateti5");
    auto& game = scene->makeGame<Tateti3>();
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& content = theme::addGameFrame(*scene, cambio, "Tatet\u00ed 5\u00d75", "Tateti5");

    static constexpr std::array<void (Tateti3::*)(), 25> cellOps{
        &Tateti3::circulo1,  &Tateti3::circulo2,  &Tateti3::circulo3,  &Tateti3::circulo4,
        &Tateti3::circulo5,  &Tateti3::circulo6,  &Tateti3::circulo7,  &Tateti3::circulo8,
        &Tateti3::circulo9,  &Tateti3::circulo10, &Tateti3::circulo11, &Tateti3::circulo12,
        &Tateti3::circulo13, &Tateti3::circulo14, &Tateti3::circulo15, &Tateti3::circulo16,
        &Tateti3::circulo17, &Tateti3::circulo18, &Tateti3::circulo19, &Tateti3::circulo20,
        &Tateti3::circulo21, &Tateti3::circulo22, &Tateti3::circulo23, &Tateti3::circulo24,
        &Tateti3::circulo25};
    // Five cells of 116 and six gaps of 12 fill the width between the margins.
    layOutMarksBoard(*scene, content, game, cellOps, 116, 12, &Tateti3::Ganaste2);
    return scene;
}

} // namespace quince
