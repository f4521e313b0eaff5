/*
 * Builds the records scene once, from fixed sizes: a bar with the way back and the title, an empty
 * list area, and a clearing key at the foot.
 */
#include "games/marcas.hpp"

#include "games/cambio_escena.hpp"
#include "games/scene_kit.hpp"
#include "shell/theme.hpp"

namespace quince {

std::unique_ptr<Scene> makeMarcasScene(SceneContext& context) {
    using theme::margin;
    auto scene = std::make_unique<Scene>(std::string(marcasScene));
    auto& cambio = makeCambioEscena(*scene, context.navigator);
    auto& root = scene->root();
    root.look = kit::rectangle(theme::background);
    theme::addButton(root, "volver", {margin, 40, 200, theme::barKey}, "\u2039 Men\u00fa")
        .bind("Intro", [&cambio] { cambio.Intro(); });
    // 216 is the back key's 200 plus 16; taking it off both sides (432) keeps the title centred.
    kit::addBoldLabel(root, "titulo",
                      {margin + 216, 40, Scene::width - 2 * margin - 432, theme::barKey}, "Marcas",
                      48, theme::accent);
    // Ends one margin above the clearing key.
    root.add<DisplayObject>("lista", Rect{margin, 150, Scene::width - 2 * margin,
                                          Scene::height - 150 - 2 * margin - theme::touch});
    // The handler is empty: pressing it changes nothing in this scene.
    theme::addButton(
        root, "borrarMarcas",
        {margin, Scene::height - margin - theme::touch, Scene::width - 2 * margin, theme::touch},
        "Borrar marcas")
        .bind(std::string(clearRecordsOperation), [] {});
    return scene;
}

} // namespace quince
