#pragma once

#include "games/mill/mill_game.hpp"

#include <cstdint>
#include <string_view>

namespace quince {

// The free-moving mill game: in the moving phase every piece flies from its
// point to any empty point, at any piece count.
class Molino : public MillGame {
private:
    bool puedeSalir(int n, std::int32_t fichas) const override;
    bool puedeLlegar(int desde, int hasta, std::int32_t fichas) const override;
    std::string_view destinoIncorrecto() const override;
};

} // namespace quince
