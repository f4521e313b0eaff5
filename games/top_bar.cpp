#include "games/top_bar.hpp"

#include "shell/utf8.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quince::theme {

DisplayObject& addGameFrame(Scene& scene, CambioEscena& cambio, std::string_view title,
                            std::string_view newGameOperation) {
    auto& root = scene.root();
    root.look = {Shape::Rectangle, background};
    auto& back = addButton(root, "volver", {margin, 36, 150, 84}, "\u2039 Men\u00fa");
    back.bind("Intro", [&cambio] { cambio.Intro(); });
    // A long title takes a smaller size rather than a second line.
    const float titleSize = utf8::length(title) <= 10 ? 44 : 34;
    addLabel(root, "titulo", {200, 36, Scene::width - 400, 84}, title, titleSize, text,
             Align::Centre, true);
    auto& again =
        addButton(root, "nuevaPartida", {Scene::width - margin - 150, 36, 150, 84}, "Nueva");
    // A misspelt operation would leave a button that does nothing: fail the
    // scene's construction instead, which every scene's tests do.
    const auto op = CambioEscena::operation(newGameOperation);
    if (!op)
        throw std::logic_error("no menu operation " + std::string(newGameOperation));
    again.bind(std::string(newGameOperation), [&cambio, op] { (cambio.*op)(); });
    return root.add<DisplayObject>("contenido",
                                   Rect{0, barHeight, Scene::width, Scene::height - barHeight});
}

DisplayObject* addTools(Scene& scene, float width) {
    Button* back = nullptr;
    DisplayObject* again = nullptr;
    TextLabel* title = nullptr;
    for (const auto& child : scene.root().children()) {
        if (child->name() == "volver" && child->kind() == ElementKind::Button)
            back = static_cast<Button*>(child.get());
        else if (child->name() == "nuevaPartida")
            again = child.get();
        else if (child->name() == "titulo" && child->kind() == ElementKind::Text)
            title = static_cast<TextLabel*>(child.get());
    }
    if (!back || !title || !again)
        return nullptr;
    // The way back keeps its place as the arrow every phone has; "Nueva"
    // keeps its word on a narrower key, and the title gives up the rest, on
    // two lines where it must.
    constexpr float gap = 8;
    back->rect.w = toolWidth;
    back->caption = "\u2039";
    back->captionStyle.size = 48;
    again->rect.w = 130;
    again->rect.x = Scene::width - margin - again->rect.w;
    auto& tools = scene.root().add<DisplayObject>("herramientas",
                                                  Rect{again->rect.x - gap - width, 36, width, 84});
    title->rect.x = back->rect.x + back->rect.w + gap;
    title->rect.w = tools.rect.x - gap - title->rect.x;
    title->style.size = std::min(title->style.size, 30.0f);
    return &tools;
}

} // namespace quince::theme
