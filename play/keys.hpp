#pragma once

namespace quince::play {

// The keys that mean something to a game screen; a front end maps its own.
// Letters only where a shortcut needs them: Z and Y with Ctrl, U and R alone.
enum class Key { Tab, Left, Right, Up, Down, Enter, Space, Back, Backspace, Z, Y, U, R };

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

} // namespace quince::play
