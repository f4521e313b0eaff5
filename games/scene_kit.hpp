#pragma once

// What the game scenes build with beyond the theme: the opening every factory
// shares, binding a family of operations, looks and bold labels named for what
// they are, and the card with a caption over a big number.

#include "games/cambio_escena.hpp"
#include "games/game_class.hpp"
#include "games/top_bar.hpp"
#include "shell/scene.hpp"
#include "shell/theme.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quince::kit {

// Looks by what they draw.
constexpr Look rectangle(Colour colour) {
    return {.shape = Shape::Rectangle, .colour = colour};
}
constexpr Look roundedBox(Colour colour, float radius) {
    return {.shape = Shape::RoundedBox, .colour = colour, .radius = radius};
}
constexpr Look disc(Colour colour) {
    return {.shape = Shape::Disc, .colour = colour};
}
constexpr Look ring(Colour colour, float stroke) {
    return {.shape = Shape::Ring, .colour = colour, .stroke = stroke};
}
constexpr Look cross(Colour colour, float stroke) {
    return {.shape = Shape::Cross, .colour = colour, .stroke = stroke};
}
constexpr Look line(Colour colour, float stroke) {
    return {.shape = Shape::Line, .colour = colour, .stroke = stroke};
}

// A label in the bold face, as headings, captions and the numbers of a game are.
inline TextLabel& addBoldLabel(DisplayObject& parent, std::string name, Rect rect,
                               std::string_view text, float size, Colour colour,
                               Align align = Align::Centre) {
    constexpr bool bold = true;
    return theme::addLabel(parent, std::move(name), rect, text, size, colour, align, bold);
}

// Edges for what the night-blue palette leaves too faint to find. Cells and
// holes keep their own fill, so that a held key still darkens as any other:
// a hole gets a ring in its own edge, seen until a piece covers it; a piece a
// ring just outside it; a square cell a frame just outside, added to its
// parent before it so that only the edge shows.
inline DisplayObject& addRimInside(DisplayObject& disc, float stroke, Colour colour = theme::rim) {
    return disc.add<DisplayObject>(disc.name() + "Borde", Rect{0, 0, disc.rect.w, disc.rect.h},
                                   ring(colour, stroke));
}
inline DisplayObject& addRingAround(DisplayObject& piece, float stroke,
                                    Colour colour = theme::rim) {
    return piece.add<DisplayObject>(
        piece.name() + "Borde",
        Rect{-stroke, -stroke, piece.rect.w + 2 * stroke, piece.rect.h + 2 * stroke},
        ring(colour, stroke));
}
inline DisplayObject& addFrameFor(DisplayObject& parent, const std::string& cellName, Rect cell,
                                  float radius, float stroke) {
    return parent.add<DisplayObject>(
        cellName + "Borde",
        Rect{cell.x - stroke, cell.y - stroke, cell.w + 2 * stroke, cell.h + 2 * stroke},
        roundedBox(theme::rim, radius + stroke));
}

// The rules of a game whose class keeps no panels of its own: a play panel
// `todo` over the whole of `content`, for the screen's own layout, and in its
// place on a tap of «Reglas» (outside both, bound to `Informacion` as in every
// game) the rules in `rulesArea`. The swap is the scene's, not the game's: it
// touches no field and no state of the game.
inline DisplayObject& addRulesOfTheScene(DisplayObject& content, std::string_view rules,
                                         Rect rulesArea, Rect buttonArea) {
    auto& todo = content.add<DisplayObject>("todo", Rect{0, 0, content.rect.w, content.rect.h});
    auto& informacion =
        theme::addInformationPanel(content, "informacion", rulesArea, "C\u00f3mo se juega", rules);
    informacion.setShown(false);
    theme::addButton(content, "reglas", buttonArea, "Reglas")
        .bind("Informacion", [&todo, &informacion] {
            const bool open = !informacion.shown();
            informacion.setShown(open);
            todo.setShown(!open);
        });
    return todo;
}

// Binds `button` to one operation of a family, under the operation's name.
template <class G> Button& bindOperation(Button& button, G& game, const Operation<G>& operation) {
    return button.bind(std::string(operation.name),
                       [&game, press = operation.press] { (game.*press)(); });
}

// The opening of every game scene: the scene under the name the host knows it
// by, the game object (made from `args`), the scene's menu object, and the
// background and top bar: the way back to the menu, the title, and the new-game
// button that loads the scene afresh through the menu operation
// `newGameOperation`. Then `layOut(scene, game, content)` fills the area below
// the bar.
template <class G, class LayOut, class... Args>
std::unique_ptr<Scene> makeGameScene(SceneContext& context, std::string_view name,
                                     std::string_view title, std::string_view newGameOperation,
                                     LayOut&& layOut, Args&&... args) {
    auto scene = std::make_unique<Scene>(std::string(name));
    auto& game = scene->template makeGame<G>(std::forward<Args>(args)...);
    auto& cambio = makeCambioEscena(*scene, context.navigator);
    auto& content = theme::addGameFrame(*scene, cambio, title, newGameOperation);
    std::forward<LayOut>(layOut)(*scene, game, content);
    return scene;
}

// Where the caption and the number lie in their card: the caption in a band 40
// units high, `captionTop` below the card's top and `captionInset` in from each
// side; the number across the card, from `numberTop` down to `numberBottom`
// above the card's bottom.
struct CardBands {
    float captionTop;
    float captionInset;
    float numberTop;
    float numberBottom;
};

// A rounded card with a caption over a big number, the way scores, totals and
// turns are shown. The caption is named after the card, `name` + "Nombre",
// unless `captionName` says otherwise.
struct CaptionedNumber {
    std::string name;
    Rect rect;
    CardBands bands;
    std::string_view caption;
    Colour captionColour;
    std::string numberName;
    std::string_view number = "0";
    float numberSize = 64;
    Colour numberColour = theme::text;
    Colour cardColour = theme::surface;
    std::string captionName = {};
};

// Gives the number's label; the card is its parent.
inline TextLabel& addCaptionedNumber(DisplayObject& parent, CaptionedNumber c) {
    const CardBands& bands = c.bands;
    std::string captionName = c.captionName.empty() ? c.name + "Nombre" : std::move(c.captionName);
    auto& card = parent.add<DisplayObject>(std::move(c.name), c.rect,
                                           roundedBox(c.cardColour, theme::corner));
    addBoldLabel(card, std::move(captionName),
                 {bands.captionInset, bands.captionTop, c.rect.w - 2 * bands.captionInset, 40},
                 c.caption, 30, c.captionColour);
    return addBoldLabel(
        card, std::move(c.numberName),
        {0, bands.numberTop, c.rect.w, c.rect.h - bands.numberTop - bands.numberBottom}, c.number,
        c.numberSize, c.numberColour);
}

// A banner for what the rules leave unsaid at the end of a game, with its
// text written by the game: the banner is the game's field `bannerField`, the
// text `textField`. Drawn over whatever hint lies in its place, which the end
// makes idle.
struct MessageBanner {
    DisplayObject& banner;
    TextLabel& text;
};
inline MessageBanner addMessageBanner(Scene& scene, DisplayObject& parent,
                                      const std::string& bannerField, const std::string& textField,
                                      Rect rect, Colour colour, float size = 34) {
    auto& banner =
        scene.expose(bannerField, parent.add<DisplayObject>(bannerField, rect,
                                                            roundedBox(colour, theme::corner)));
    auto& text =
        scene.expose(textField, addBoldLabel(banner, textField, {16, 0, rect.w - 32, rect.h}, "",
                                             size, theme::textOnAccent));
    banner.setShown(false);
    return {banner, text};
}

} // namespace quince::kit
