#pragma once

#include "shell/host.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quince::play {

// The keys that mean something to a game screen; a front end maps its own.
enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Back, Backspace };

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

// What a front end draws on top of the scene's own elements.
struct Overlay {
    const Button* held = nullptr; // under a finger that has not lifted yet
    // The keyboard's focus, once a key has moved it: a button, or the text
    // field when typing has the keyboard.
    const DisplayObject* ringed = nullptr;
    const InputField* typing = nullptr;
    bool caretOn = false;
};

// One player's session at one window or page: every front end hands it raw
// pointer and key events, in design units, and draws what it says. The rules of
// touch and keyboard live here once, so the app and the page cannot differ.
class Session {
public:
    static constexpr std::int64_t caretBlinkMs = 500;

    Session(Host& host, Clock& clock, std::string menuScene);

    // A press counts where it ends on the button it began on, as on a phone.
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerCancel();

    // False when the player asked to leave the app (back, from the menu).
    bool key(Key key, Modifiers modifiers = {}, bool repeat = false);
    // Typed or pasted text, for the field that takes the keyboard.
    void text(std::string_view utf8);

    // One frame of the game.
    void frame();
    // When the picture next changes by itself (the caret's blink), or none:
    // then nothing is due until input arrives.
    std::optional<std::int64_t> nextWake();

    Overlay overlay();
    // True while a visible field takes typing, so that a phone shows its keyboard.
    bool wantsText() const { return host_.typingField() != nullptr; }

private:
    // Forgets whatever belonged to a scene that is gone.
    void followScene();
    void moveRing(Key direction, bool backwards);

    Host& host_;
    Clock& clock_;
    std::string menuScene_;
    std::uint64_t scene_ = 0;
    const Button* held_ = nullptr;
    const DisplayObject* ringed_ = nullptr;
    Point ringAt_;          // where the ring was last seen, for when its button goes
    bool keyboard_ = false; // a key moved the ring since the last pointer press
    bool swallowSpace_ = false;
};

} // namespace quince::play
