/*
 * Builds the menu: a title, a subtitle and two columns of cards, one card per table entry. The
 * column lambda lays out one table at a given x and binds each card to the CambioEscena method
 * looked up by its operation name, so a press calls that method on the menu object made at the
 * top.
 */
#include "shell/menu.hpp"

#include "shell/theme.hpp"

#include <array>
#include <string_view>

namespace quince {
namespace {

struct Entry {
    std::string_view operation;
    std::string_view caption;
};

// The operation serves three times: in the element's name, as the binding and to find the method.
// Both tables need the same length, as column takes an array of exactly eight.
constexpr std::array<Entry, 8> twoPlayers{{
    {"Tateti", "Tatet\u00ed"},
    {"Tateti5", "Tatet\u00ed 5\u00d75"},
    {"CuLinea", "Cuatro en l\u00ednea"},
    {"Molino", "Molino"},
    {"MolinoVolador", "Molino volador"},
    {"LaBobma", "La bomba"},
    {"Papa", "Puntos y cajas"},
    {"Veintiuno", "Veintiuno"},
}};

constexpr std::array<Entry, 8> onePlayer{{
    {"Solito", "Solitario 33"},
    {"UnoSolo", "Solitario 45"},
    {"Luces", "Luces"},
    {"Numero4", "C\u00f3digo secreto"},
    {"MayorMenor", "Mayor o menor"},
    {"MasMenos", "M\u00e1s y menos"},
    {"Preso", "Dados y rejas"},
    {"Velmora", "Velmora \u2197"},
}};

} // namespace

std::unique_ptr<Scene> makeMenuScene(SceneContext& context) {
    auto scene = std::make_unique<Scene>("Intro");
    auto& cambio = scene->makeCambioEscena(context.navigator);
    auto& root = scene->root();
    root.look = {Shape::Rectangle, theme::background};

    using theme::margin;
    theme::addLabel(root, "titulo", {margin, 40, Scene::width - 2 * margin, 100}, "Quince", 84,
                    theme::accent, Align::Centre, true);
    theme::addLabel(root, "subtitulo", {margin, 140, Scene::width - 2 * margin, 44},
                    "Quince juegos para uno o para dos", 30, theme::textMuted);

    constexpr float gap = 16;
    // (720 - 64 - 16) / 2 gives 320 a column. Eight cards at a step of 124 from 262 put the last
    // one at 1130 to 1238, inside the screen's 1280.
    constexpr float columnWidth = (Scene::width - 2 * margin - gap) / 2;
    constexpr float cardHeight = 108;
    constexpr float top = 262;
    const auto column = [&](float x, std::string_view name, std::string_view heading,
                            const std::array<Entry, 8>& entries, Colour accent) {
        theme::addLabel(root, "encabezado" + std::string(name), {x, 206, columnWidth, 44}, heading,
                        30, accent, Align::Centre, true);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            auto& button = theme::addButton(
                root, "boton" + std::string(entry.operation),
                {x, top + static_cast<float>(i) * (cardHeight + gap), columnWidth, cardHeight},
                std::string(entry.caption));
            button.captionStyle.size = 32;
            const auto op = CambioEscena::operation(entry.operation);
            // op is copied because it ends with the loop turn; cambio is held by reference and
            // must live as long as the button.
            button.bind(std::string(entry.operation), [&cambio, op] { (cambio.*op)(); });
        }
    };
    column(margin, "Dos", "Dos jugadores", twoPlayers, theme::sideOne);
    column(margin + columnWidth + gap, "Uno", "Un jugador", onePlayer, theme::sideTwo);
    return scene;
}

} // namespace quince
