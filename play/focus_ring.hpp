#pragma once

#include "play/keys.hpp"
#include "shell/scene.hpp"

#include <vector>

namespace quince::play {

// The keyboard's ring over a screen: which button or field it is on, and how
// Tab, Shift+Tab and the arrows move it. It shows once a key moved it and
// until a finger or the mouse is used, and it keeps to what is on screen.
class FocusRing {
public:
    // What a keyboard reaches, in the order Tab goes: the visible buttons
    // bound to an operation and the text field, rows from the top, left to
    // right within a row.
    static std::vector<const DisplayObject*> reachable(const Scene& scene);

    // Tab and Shift+Tab by that order, round from either end; an arrow to the
    // nearest button that way. The first key only shows where the ring is.
    void move(const Scene& scene, Key direction, bool backwards);
    // A pointer was used: the ring goes until a key brings it back.
    void putAway();
    // The screen it was on is gone (another scene): nothing of it is kept,
    // but a keyboard player gets a ring on the next.
    void forgetScene() { ringed_ = nullptr; }
    // After anything that may have changed the screen: a keyboard player's
    // ring stays on something visible. Where its button went out of sight it
    // moves to the nearest; on a new screen it starts on the text field
    // `typing` where there is one, else on the first stop.
    void follow(const Scene& scene, const DisplayObject* typing);

    // Where it is, when it shows.
    const DisplayObject* ringed() const {
        return ringed_ && ringed_->visible() ? ringed_ : nullptr;
    }

private:
    const DisplayObject* ringed_ = nullptr;
    Point ringAt_;          // where it was last seen, for when its button goes
    bool keyboard_ = false; // a key moved it since the last pointer press
};

} // namespace quince::play
