#pragma once

#include "play/snapshot.hpp"

#include <cstddef>
#include <deque>
#include <vector>

namespace quince::play {

// Undo and redo within one visit to a scene. A step is an input that changed
// the game: the state before it is kept, and undo puts it back exactly. What
// the frames after the input do (a win shown, a score counted) follows from
// the game's state, so it goes and comes back with the step. Redo puts back
// the state undo took the scene from, random draws and all.
class History {
public:
    // Steps kept to undo, the oldest forgotten first: a long session stays
    // within memory.
    static constexpr std::size_t maxSteps = 10'000;

    // An input took the scene from `before` to something else.
    void step(Snapshot before);

    // False, with nothing changed, when there is nothing to take back or put forward.
    bool undo(Scene& scene);
    bool redo(Scene& scene);
    bool canUndo() const { return !past_.empty(); }
    bool canRedo() const { return !future_.empty(); }

    void clear();

    // The states before each step, oldest first, and the states undo left,
    // the next one to redo last.
    const std::deque<Snapshot>& past() const { return past_; }
    const std::vector<Snapshot>& future() const { return future_; }

private:
    std::deque<Snapshot> past_; // the oldest goes from the front, at no cost to the rest
    std::vector<Snapshot> future_;
};

} // namespace quince::play
