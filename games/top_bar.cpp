#include "games/top_bar.hpp"

#include <stdexcept>
#include <string>

namespace quince::theme {

namespace {

// The bar without tools is one row of keys, centred in it.
constexpr float rowTop = (barHeight - barKey) / 2;
constexpr float keyWidth = 150;
// With tools, the title has a row of its own above the keys, and the bar
// keeps its height so that no scene below it has to move.
constexpr float titleTop = 6;
constexpr float titleHeight = barHeight - barKey - 2 * titleTop;
constexpr float lowerRowTop = barHeight - barKey - titleTop / 2;
constexpr float barInset = 16;
constexpr float gap = 8;

struct Bar {
    Button* back = nullptr;
    DisplayObject* again = nullptr;
    TextLabel* title = nullptr;
    DisplayObject* tools = nullptr;
};

Bar findBar(const Scene& scene) {
    Bar bar;
    for (const auto& child : scene.root().children()) {
        if (child->name() == "volver" && child->kind() == ElementKind::Button)
            bar.back = static_cast<Button*>(child.get());
        else if (child->name() == "nuevaPartida")
            bar.again = child.get();
        else if (child->name() == "titulo" && child->kind() == ElementKind::Text)
            bar.title = static_cast<TextLabel*>(child.get());
        else if (child->name() == "herramientas")
            bar.tools = child.get();
    }
    return bar;
}

} // namespace

DisplayObject& addGameFrame(Scene& scene, CambioEscena& cambio, std::string_view title,
                            std::string_view newGameOperation) {
    auto& root = scene.root();
    root.look = {Shape::Rectangle, background};
    auto& back = addButton(root, "volver", {margin, rowTop, keyWidth, barKey}, "\u2039 Men\u00fa");
    back.bind("Intro", [&cambio] { cambio.Intro(); });
    addLabel(
        root, "titulo",
        {margin + keyWidth + gap, rowTop, Scene::width - 2 * (margin + keyWidth + gap), barKey},
        title, titleSize, text, Align::Centre, true);
    auto& again = addButton(root, "nuevaPartida",
                            {Scene::width - margin - keyWidth, rowTop, keyWidth, barKey}, "Nueva");
    // A misspelt operation would leave a button that does nothing: fail the
    // scene's construction instead, which every scene's tests do.
    if (!CambioEscena::knows(newGameOperation))
        throw std::logic_error("no menu operation " + std::string(newGameOperation));
    again.bind(std::string(newGameOperation),
               [&cambio, op = std::string(newGameOperation)] { cambio.open(op); });
    return root.add<DisplayObject>("contenido",
                                   Rect{0, barHeight, Scene::width, Scene::height - barHeight});
}

DisplayObject* addTools(Scene& scene, float width) {
    const Bar bar = findBar(scene);
    if (!bar.back || !bar.title || !bar.again)
        return nullptr;
    // Three tools, the way back and "Nueva" leave too little of one row for
    // a title that says who plays: the title takes the top of the bar alone,
    // and the keys the row under it. The way back becomes the arrow every
    // phone has, and "Nueva" keeps its word on a narrower key.
    bar.title->rect = {barInset, titleTop, Scene::width - 2 * barInset, titleHeight};
    bar.back->rect = {barInset, lowerRowTop, barKey, barKey};
    bar.back->caption = "\u2039";
    bar.back->captionStyle.size = 48;
    bar.again->rect = {Scene::width - barInset - 120, lowerRowTop, 120, barKey};
    if (auto* again = dynamic_cast<Button*>(bar.again))
        again->captionStyle.size = 30;
    return &scene.root().add<DisplayObject>(
        "herramientas", Rect{bar.again->rect.x - gap - width, lowerRowTop, width, barKey});
}

Rect freeBarSpace(const Scene& scene) {
    const Bar bar = findBar(scene);
    if (!bar.back || !bar.tools)
        return {};
    const float left = bar.back->rect.x + bar.back->rect.w + gap;
    return {left, lowerRowTop, bar.tools->rect.x - gap - left, barKey};
}

} // namespace quince::theme
