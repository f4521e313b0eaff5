#pragma once

#include "shell/colour.hpp"
#include "shell/scene.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quince::play {

// What a player can see of one element: its own shown flag, and its text and
// colour where it has them. Geometry is the scene's and never changes.
struct ElementState {
    bool shown = true;
    std::string text;
    Colour colour{};
    bool operator==(const ElementState&) const = default;
};

// Everything a game is at one moment: its private fields and the state of
// every element its scene made, in tree order (the play layer's own keys and
// notes are not the game's, and undo never brings them back). Putting one back is exact, so undo
// needs no replay and draws seeded from the clock come back as they were.
struct Snapshot {
    std::vector<std::int32_t> game;
    std::vector<ElementState> elements;
    bool operator==(const Snapshot&) const = default;
};

Snapshot capture(const Scene& scene);
// False, with nothing changed, when the snapshot is of a scene of another shape.
bool restore(Scene& scene, const Snapshot& snapshot);

} // namespace quince::play
