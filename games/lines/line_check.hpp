#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quince {

// A line is a fixed list of cell numbers; a game's lines are a constexpr table.
template <std::size_t Length> using Line = std::array<std::int32_t, Length>;

// Whether some line of the table has `value` in every one of its cells.
template <std::size_t Length, std::size_t Count, std::size_t Cells>
constexpr bool anyLineFilledWith(const std::array<Line<Length>, Count>& lines,
                                 const std::array<std::int32_t, Cells>& cells, std::int32_t value) {
    for (const auto& line : lines) {
        bool filled = true;
        for (const std::int32_t k : line)
            filled = filled && cells[static_cast<std::size_t>(k)] == value;
        if (filled)
            return true;
    }
    return false;
}

} // namespace quince
