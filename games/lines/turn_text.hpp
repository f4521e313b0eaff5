#pragma once

// What a line game says in its banner's place while no banner is up: who
// plays next, or that the board filled with no line, which the rules leave
// without a banner.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quince::lines {

// `turno` as the circles-and-crosses games keep it: 1 circles, 2 crosses.
constexpr std::string_view marksTurn(std::int32_t turno) {
    return turno == 1 ? "Turno de los c\u00edrculos \u25ef" : "Turno de las cruces \u2715";
}

inline constexpr std::string_view marksDraw = "Empate. Toca \u00abSiguiente ronda\u00bb";

// Whether every one of the first `cells` cells holds a mark of either side.
template <std::size_t State>
bool boardFull(const std::array<std::int32_t, State>& nCruz,
               const std::array<std::int32_t, State>& nCirculo, std::size_t cells) {
    for (std::size_t k = 0; k < cells; ++k) {
        if (nCruz[k] != 1 && nCirculo[k] != 1)
            return false;
    }
    return true;
}

} // namespace quince::lines
