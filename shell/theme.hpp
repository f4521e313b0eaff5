#pragma once

#include "shell/scene.hpp"

#include <string>
#include <string_view>

// One look for every screen: the palette, the sizes and the few pieces that all
// scenes are made of, so that a new game looks like the others without trying.
namespace quince::theme {

inline constexpr Colour background = Colour::bytes(27, 31, 59, 255);
inline constexpr Colour surface = Colour::bytes(42, 47, 90, 255);
inline constexpr Colour surfaceRaised = Colour::bytes(58, 64, 118, 255);
inline constexpr Colour accent = Colour::bytes(255, 179, 71, 255);
inline constexpr Colour text = Colour::bytes(245, 245, 250, 255);
inline constexpr Colour textMuted = Colour::bytes(168, 172, 210, 255);
inline constexpr Colour textOnAccent = Colour::bytes(35, 28, 20, 255);
// The two sides of a two-player game; they differ in lightness as well as hue.
inline constexpr Colour sideOne = Colour::bytes(79, 195, 247, 255);  // light blue
inline constexpr Colour sideTwo = Colour::bytes(255, 107, 107, 255); // coral
inline constexpr Colour win = Colour::bytes(102, 187, 106, 255);
// Lighter kin of the sides' and the game's colours, for words written in them
// on a card or a key: the full colours stand out too little there to read.
inline constexpr Colour redText = Colour::bytes(255, 138, 128, 255);
inline constexpr Colour winText = Colour::bytes(165, 214, 167, 255);
inline constexpr Colour sideTwoText = Colour::bytes(255, 158, 158, 255);
inline constexpr Colour textMutedOnRaised = Colour::bytes(196, 199, 230, 255);
// The edge of a cell, a hole or a piece whose fill is too near what lies
// around it to be found by: 3:1 at least on the ground and on both surfaces.
inline constexpr Colour rim = Colour::bytes(140, 145, 200, 255);

inline constexpr float margin = 32;
inline constexpr float corner = 24;
inline constexpr float touch = 96; // smallest comfortable target, about 7 mm on a phone

enum class ButtonKind { Primary, Secondary };

Button& addButton(DisplayObject& parent, std::string name, Rect rect, std::string caption,
                  ButtonKind kind = ButtonKind::Secondary);

TextLabel& addLabel(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                    float size, Colour colour = theme::text, Align align = Align::Centre,
                    bool bold = false);

// A rounded box with a message in it, for the end of a round.
DisplayObject& addBanner(DisplayObject& parent, std::string name, Rect rect, std::string_view text,
                         Colour colour);

// A panel with a heading and the rules of the game, in Spanish.
DisplayObject& addInformationPanel(DisplayObject& parent, std::string name, Rect rect,
                                   std::string_view heading, std::string_view body);

// The two panels of a game that explains itself: the play panel `todo` over
// `playArea`, the information panel with the rules over `rulesArea`, and the
// "Reglas" button at `buttonArea`, outside both so that it works from either.
// Hands the game both panels, records them as its fields and binds the button
// to its `Informacion`. Gives the play panel, for the game's own layout.
template <class G>
DisplayObject& addPanels(Scene& scene, DisplayObject& parent, G& game, Rect playArea,
                         Rect rulesArea, Rect buttonArea, std::string_view rules) {
    game.todo = &scene.expose("todo", parent.add<DisplayObject>("todo", playArea));
    game.informacion =
        &scene.expose("informacion", addInformationPanel(parent, "informacion", rulesArea,
                                                         "C\u00f3mo se juega", rules));
    addButton(parent, "reglas", buttonArea, "Reglas").bind("Informacion", [&game] {
        game.Informacion();
    });
    return *game.todo;
}

// The height of a game screen's top bar, and the size of each key in it: 44
// pixels on a phone 360 pixels across, the narrowest a finger still hits.
inline constexpr float barHeight = 150;
inline constexpr float barKey = 88;
inline constexpr float toolWidth = barKey;
// Every screen's title is this size, so that moving between games the name
// does not jump.
inline constexpr float titleSize = 34;

} // namespace quince::theme
