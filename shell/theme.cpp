#include "shell/theme.hpp"

#include "shell/utf8.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quince::theme {

Button& addButton(DisplayObject& parent, std::string name, Rect rect, std::string caption,
                  ButtonKind kind) {
    Look look{Shape::RoundedBox, surfaceRaised, 0, corner};
    Colour captionColour = text;
    if (kind == ButtonKind::Primary) {
        look.colour = accent;
        captionColour = textOnAccent;
    }
    auto& button = parent.add<Button>(std::move(name), rect, look);
    button.caption = std::move(caption);
    button.captionStyle = {34, Align::Centre, true};
    button.captionColour = captionColour;
    return button;
}

TextLabel& addLabel(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                    float size, Colour colour, Align align, bool bold) {
    return parent.add<TextLabel>(std::move(name), rect, text, TextStyle{size, align, bold}, colour);
}

DisplayObject& addBanner(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                         Colour colour) {
    auto& banner = parent.add<DisplayObject>(std::move(name), rect,
                                             Look{Shape::RoundedBox, colour, 0, corner});
    addLabel(banner, banner.name() + "Texto", {0, 0, rect.w, rect.h}, text, 44, textOnAccent,
             Align::Centre, true);
    return banner;
}

DisplayObject& addInformationPanel(DisplayObject& parent, std::string name, Rect rect,
                                   std::string_view heading, std::string_view body) {
    auto& panel = parent.add<DisplayObject>(std::move(name), rect,
                                            Look{Shape::RoundedBox, surface, 0, corner});
    addLabel(panel, panel.name() + "Titulo", {margin, margin, rect.w - 2 * margin, 60}, heading, 44,
             accent, Align::Left, true);
    addLabel(panel, panel.name() + "Texto",
             {margin, margin + 80, rect.w - 2 * margin, rect.h - 2 * margin - 80}, body, 32, text,
             Align::Left)
        .style.vertical = VerticalAlign::Top;
    return panel;
}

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
