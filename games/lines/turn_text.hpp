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

// After a press on one's own mark, which hands the turn over and places
// nothing: who passed, and who plays now.
constexpr std::string_view marksPass(std::int32_t turno) {
    return turno == 1 ? "Las cruces pasan\nTurno de los c\u00edrculos \u25ef"
                      : "Los c\u00edrculos pasan\nTurno de las cruces \u2715";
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

// The number of marks of either side on the first `cells` cells.
template <std::size_t State>
int marksOnBoard(const std::array<std::int32_t, State>& nCruz,
                 const std::array<std::int32_t, State>& nCirculo, std::size_t cells) {
    int marks = 0;
    for (std::size_t k = 0; k < cells; ++k)
        marks += (nCruz[k] == 1) + (nCirculo[k] == 1);
    return marks;
}

// What the turn line of the circles-and-crosses games says, frame by frame:
// no text over a banner, the draw, a pass, or whose turn it is. A pass (a
// press on one's own mark, which the rules let hand the turn over) is seen
// only in what the state became, so the watch remembers the last frame's turn
// and marks, and the pass stays said until the next press that changes the
// turn or the board. That memory is not game state: when the line shows
// something other than the watch last gave it, the game was put back to an
// earlier moment (undo), and the watch takes up from what the line says there.
class PassWatch {
public:
    std::string_view line(std::int32_t turno, int marks, bool won, bool full,
                          std::string_view shown) {
        // The line keeps the text given it as it was (these are all well
        // formed), so what it shows is what the watch said, unless restored.
        if (seen_ && shown != said_) {
            passed_ = shown == marksPass(turno);
        } else if (seen_ && (turno != turno_ || marks != marks_)) {
            passed_ = turno != turno_ && marks == marks_;
        }
        seen_ = true;
        turno_ = turno;
        marks_ = marks;
        said_ = won ? "" : full ? marksDraw : passed_ ? marksPass(turno) : marksTurn(turno);
        return said_;
    }

private:
    bool seen_ = false;
    bool passed_ = false;
    std::int32_t turno_ = 0;
    int marks_ = 0;
    std::string_view said_; // one of the texts above, which live as long as the program
};

} // namespace quince::lines
