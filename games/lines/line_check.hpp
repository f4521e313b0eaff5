#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quince {

// A line is a fixed list of cell numbers; a game's lines are a constexpr table.
template <std::size_t Length> using Line = std::array<std::int32_t, Length>;

// Lines that run the same way across a board: the step from one cell of a line
// to the next, and the cells the lines start on, in the order they are tested.
// Boards whose lines are all windows of one length are described by a few of
// these rather than by every cell of every line.
template <std::size_t Count> struct LineRun {
    std::int32_t step;
    std::array<std::int32_t, Count> starts;
};

// The line of `Length` cells that starts on `start` and goes on by `step`.
template <std::size_t Length>
constexpr Line<Length> lineFrom(std::int32_t start, std::int32_t step) {
    Line<Length> line{};
    for (std::size_t n = 0; n < Length; ++n)
        line[n] = start + static_cast<std::int32_t>(n) * step;
    return line;
}

// Whether `value` is in every cell of the line.
template <std::size_t Length, std::size_t Cells>
constexpr bool lineFilledWith(const Line<Length>& line,
                              const std::array<std::int32_t, Cells>& cells, std::int32_t value) {
    for (const std::int32_t k : line) {
        if (cells[static_cast<std::size_t>(k)] != value)
            return false;
    }
    return true;
}

// Whether some line of the table has `value` in every one of its cells.
template <std::size_t Length, std::size_t Count, std::size_t Cells>
constexpr bool anyLineFilledWith(const std::array<Line<Length>, Count>& lines,
                                 const std::array<std::int32_t, Cells>& cells, std::int32_t value) {
    for (const auto& line : lines) {
        if (lineFilledWith(line, cells, value))
            return true;
    }
    return false;
}

} // namespace quince
