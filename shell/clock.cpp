#include "shell/clock.hpp"

namespace quince {

std::int64_t SimulatedClock::ticks() {
    if (++reads_ == readsPerTick) {
        reads_ = 0;
        return ticks_ < maxTicks ? ticks_++ : ticks_;
    }
    return ticks_;
}

void SimulatedClock::wait(std::int64_t ms) {
    if (ms > 0)
        ticks_ = ticks_ > maxTicks - ms ? maxTicks : ticks_ + ms;
    else if (ms < 0)
        ticks_ = ticks_ < minTicks - ms ? minTicks : ticks_ + ms;
}

} // namespace quince
