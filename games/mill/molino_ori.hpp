#pragma once

#include "games/mill/mill_game.hpp"

#include <cstdint>
#include <string_view>

namespace quince {

// The classic mill game: a piece steps along a line to the next point, and
// flies to any empty point once its owner is down to three pieces.
class MolinoOri : public MillGame {
private:
    bool puedeSalir(int n, std::int32_t fichas) const override;
    bool puedeLlegar(int desde, int hasta, std::int32_t fichas) const override;
    std::string_view destinoIncorrecto() const override;

    // Whether point n has an empty neighbour.
    bool simovi(int n) const;
    // Whether p is an empty neighbour of n.
    bool simovi2(int n, int p) const;
};

} // namespace quince
