/*
 * Provides repeatable time: one clock moves by waits and counted reads, the other records a real
 * clock's readings as runs of equal values or replays them. Starting or stopping a replay discards
 * readings not yet taken, so take() must come first.
 */
#include "shell/clock.hpp"

namespace quince {

std::int64_t SimulatedClock::ticks() {
    if (++reads_ == readsPerTick) {
        reads_ = 0;
        // The thousandth read still returns the old tick; the next one sees the move.
        return ticks_ < maxTicks ? ticks_++ : ticks_;
    }
    return ticks_;
}

void SimulatedClock::wait(std::int64_t ms) {
    // Subtracting ms from the limit avoids the overflow that adding first could cause.
    if (ms > 0)
        ticks_ = ticks_ > maxTicks - ms ? maxTicks : ticks_ + ms;
    else if (ms < 0)
        ticks_ = ticks_ < minTicks - ms ? minTicks : ticks_ + ms;
}

ClockReads TapedClock::take() {
    ClockReads out;
    out.swap(taken_);
    return out;
}

void TapedClock::play(ClockReads reads) {
    taken_.clear();
    tape_ = std::move(reads);
    at_ = 0;
    used_ = 0;
    over_ = 0;
    lastPlayed_ = tape_.empty() ? 0 : tape_.front().value;
    playing_ = true;
}

bool TapedClock::stopPlaying() {
    const bool exact = playing_ && at_ == tape_.size() && over_ == 0;
    playing_ = false;
    tape_.clear();
    taken_.clear();
    return exact;
}

std::int64_t TapedClock::read(bool counted) {
    if (playing_) {
        // Past the tape's end each read adds one: after 50 come 51, 52.
        if (at_ == tape_.size())
            return lastPlayed_ + static_cast<std::int64_t>(++over_);
        lastPlayed_ = tape_[at_].value;
        if (++used_ >= tape_[at_].count) {
            ++at_;
            used_ = 0;
        }
        return lastPlayed_;
    }
    const std::int64_t real = counted ? real_.ticks() : real_.peek();
    if (real != lastReal_) {
        // What the spin moved on stays until the real clock catches up, so
        // that no reading is earlier than one before it.
        const std::int64_t shown = lastReal_ + moved_;
        // From real 10 with moved_ 3, shown is 13; real 11 leaves moved_ 2, still 13. A real clock
        // stepping back resets moved_ to 0.
        moved_ = real > lastReal_ && shown > real ? shown - real : 0;
        lastReal_ = real;
        same_ = 0;
    } else if (counted && ++same_ >= spinReads) {
        same_ = 0;
        ++moved_;
    }
    const std::int64_t value = real + moved_;
    if (!taken_.empty() && taken_.back().value == value && taken_.back().count < maxRun)
        ++taken_.back().count;
    else
        taken_.push_back({value, 1});
    return value;
}

} // namespace quince
