/*
 * Moves whole snapshots between two stacks, each undo or redo filing the present state on the
 * opposite one, so the two together never outgrow the limit step() sets.
 */
#include "play/history.hpp"

namespace quince::play {

void History::step(Snapshot before) {
    past_.push_back(std::move(before));
    future_.clear(); // a new step forgets the ones taken back
    if (past_.size() > maxSteps)
        past_.pop_front();
}

bool History::undo(Scene& scene) {
    if (past_.empty())
        return false;
    // Captured before restore() overwrites the scene, but filed only once that succeeds.
    Snapshot now = capture(scene);
    if (!restore(scene, past_.back()))
        return false;
    past_.pop_back();
    future_.push_back(std::move(now));
    return true;
}

bool History::redo(Scene& scene) {
    if (future_.empty())
        return false;
    Snapshot now = capture(scene);
    if (!restore(scene, future_.back()))
        return false;
    future_.pop_back();
    past_.push_back(std::move(now));
    return true;
}

void History::clear() {
    past_.clear();
    future_.clear();
}

} // namespace quince::play
