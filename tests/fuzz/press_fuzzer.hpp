#pragma once

// The press fuzzer's view of the games: per scene, the rules that must hold
// after every step whatever the player did. A check reads the game's private
// fields through its state() and the elements through the scene's field table,
// as the script tool does; nothing else of a game is open to it.

#include "shell/scene.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace quince {

// Gives an empty string while the scene's game is sound, or what is broken.
using InvariantCheck = std::function<std::string(const Scene&)>;

struct GameInspector {
    // The checks of every game that has any, by scene name.
    static const std::map<std::string, InvariantCheck>& checks();
};

} // namespace quince
