#pragma once

// The press fuzzer's view of the games: per scene, the rules that must hold
// after every step whatever the player did. A game lets the fuzzer read its
// private state by naming `GameInspector` its friend.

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

private:
    static std::string millRules(const Scene& scene);
    template <class G> static std::string pegRules(const G& game, std::int32_t flag);
    template <class G> static std::string marksRules(const G& game, std::size_t cells);
};

} // namespace quince
