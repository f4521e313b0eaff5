#include "games/lines/marks_scene.hpp"
#include "games/lines/scenes.hpp"
#include "games/lines/tateti3.hpp"

namespace quince {

std::unique_ptr<Scene> makeTateti5Scene(SceneContext& context) {
    // Five cells of 116 and six gaps of 12 fill the width between the margins.
    return makeMarksScene<Tateti3>(context, "Tateti5", "Tatet\u00ed 5\u00d75", 116, 12,
                                   &Tateti3::Ganaste2, marksRules("cuatro"));
}

} // namespace quince
