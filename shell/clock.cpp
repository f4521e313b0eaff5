#include "shell/clock.hpp"

namespace quince {

std::int64_t SimulatedClock::ticks() {
    if (++reads_ == readsPerTick) {
        reads_ = 0;
        return ticks_++;
    }
    return ticks_;
}

} // namespace quince
