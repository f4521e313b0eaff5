#pragma once

// Peg solitaire on any cross cut from a square grid: the board's geometry is
// worked out at compile time from the row widths, and one engine plays every
// board by the same rules.

#include "games/game_class.hpp"
#include "shell/element.hpp"
#include "shell/informacion.hpp"
#include "shell/scene.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quince {

// The columns a row keeps, from `first` to `last`, both included.
struct PegRow {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

template <std::size_t Rows> using PegShape = std::array<PegRow, Rows>;

struct PegHole {
    std::int32_t row = 0;
    std::int32_t column = 0;
};

// Three holes side by side in one row or one column. A jump goes from one end to
// the other over the middle.
struct PegLine {
    std::int32_t first = 0;
    std::int32_t middle = 0;
    std::int32_t far = 0;
    friend constexpr bool operator==(const PegLine&, const PegLine&) = default;
};

// Two lines along its row and two along its column: a hole ends no more.
inline constexpr std::size_t maxLinesPerHole = 4;

template <std::size_t Holes, std::size_t Lines> struct PegBoard {
    std::int32_t side = 0; // rows and columns of the grid
    std::int32_t centre = 0;
    std::array<PegHole, Holes> holes{};
    std::array<PegLine, Lines> lines{};
    // The lines each hole ends, as indices into `lines`, `endCount` of them.
    std::array<std::array<std::int32_t, maxLinesPerHole>, Holes> ends{};
    std::array<std::int32_t, Holes> endCount{};
};

// Holes are numbered row by row, each row from its lowest column; -1 off the board.
template <std::size_t Rows>
constexpr std::int32_t pegHoleAt(const PegShape<Rows>& shape, std::int32_t row,
                                 std::int32_t column) {
    if (row < 0 || row >= static_cast<std::int32_t>(Rows))
        return -1;
    const PegRow& here = shape[static_cast<std::size_t>(row)];
    if (column < here.first || column > here.last)
        return -1;
    std::int32_t before = 0;
    for (std::int32_t r = 0; r < row; ++r)
        before +=
            shape[static_cast<std::size_t>(r)].last - shape[static_cast<std::size_t>(r)].first + 1;
    return before + column - here.first;
}

template <std::size_t Rows> constexpr std::size_t pegHoleCount(const PegShape<Rows>& shape) {
    std::size_t count = 0;
    for (const PegRow& row : shape)
        count += static_cast<std::size_t>(row.last - row.first + 1);
    return count;
}

// Calls `f` on every line of three, by its first end in hole order: the line
// going right from a hole, then the one going down. Steps stay inside the grid's
// rows and columns, so no line can run from the end of one row into the next.
template <std::size_t Rows, class F>
constexpr void forEachPegLine(const PegShape<Rows>& shape, F f) {
    constexpr std::array<std::array<std::int32_t, 2>, 2> steps{{{0, 1}, {1, 0}}};
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(Rows); ++row) {
        const PegRow& here = shape[static_cast<std::size_t>(row)];
        for (std::int32_t column = here.first; column <= here.last; ++column) {
            for (const auto& [down, right] : steps) {
                const std::int32_t middle = pegHoleAt(shape, row + down, column + right);
                const std::int32_t far = pegHoleAt(shape, row + 2 * down, column + 2 * right);
                if (middle >= 0 && far >= 0)
                    f(PegLine{pegHoleAt(shape, row, column), middle, far});
            }
        }
    }
}

template <std::size_t Rows> constexpr std::size_t pegLineCount(const PegShape<Rows>& shape) {
    std::size_t count = 0;
    forEachPegLine(shape, [&count](const PegLine&) { ++count; });
    return count;
}

template <std::size_t Holes, std::size_t Lines, std::size_t Rows>
constexpr PegBoard<Holes, Lines> makePegBoard(const PegShape<Rows>& shape) {
    static_assert(Rows % 2 == 1, "the centre hole needs a middle row and column");
    PegBoard<Holes, Lines> board;
    board.side = static_cast<std::int32_t>(Rows);
    board.centre = pegHoleAt(shape, board.side / 2, board.side / 2);
    for (std::int32_t row = 0; row < board.side; ++row) {
        const PegRow& here = shape[static_cast<std::size_t>(row)];
        for (std::int32_t column = here.first; column <= here.last; ++column)
            board.holes[static_cast<std::size_t>(pegHoleAt(shape, row, column))] = {row, column};
    }
    std::size_t next = 0;
    forEachPegLine(shape, [&board, &next](const PegLine& line) {
        const auto index = static_cast<std::int32_t>(next);
        board.lines[next++] = line;
        for (const std::int32_t end : {line.first, line.far}) {
            auto& count = board.endCount[static_cast<std::size_t>(end)];
            board.ends[static_cast<std::size_t>(end)][static_cast<std::size_t>(count++)] = index;
        }
    });
    return board;
}

// The rules shared by every board. A press marks its hole; presses go in fixed
// pairs counted from the start, and the second press of a pair jumps when the two
// marked holes are the ends of a line with a peg in the middle and a peg in
// exactly one end. There is no end of game: the count of pegs is all it shows.
template <const auto& Board> class PegSolitaire : public Game {
public:
    static constexpr std::size_t holes = Board.holes.size();

    std::array<DisplayObject*, holes> circulos{};
    // A ring round the hole that opened a pair, while its second press is awaited.
    std::array<DisplayObject*, holes> marcas{};
    TextLabel* txtcant = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    DisplayObject* Fin = nullptr; // once no jump is left
    TextLabel* txtFin = nullptr;  // the pegs left, and whether that is the best end

    QUINCE_STATE(estado, apretado, max, cant);

protected:
    // Hole j is pressed: mark it, then try every line it ends.
    void tocarHoyo(std::int32_t j) {
        apretar(j);
        const auto hole = static_cast<std::size_t>(j);
        for (std::int32_t i = 0; i < Board.endCount[hole]; ++i)
            saltar(Board.lines[static_cast<std::size_t>(
                Board.ends[hole][static_cast<std::size_t>(i)])]);
    }

private:
    static constexpr std::array<std::int32_t, holes> fullBoard() {
        std::array<std::int32_t, holes> pegs{};
        pegs.fill(1);
        pegs[static_cast<std::size_t>(Board.centre)] = 0;
        return pegs;
    }

    void start() override {
        actualizar();
        mostrarMarca();
        showPlayPanel(todo, informacion);
    }

    void refresh() override {
        actualizar();
        mostrarMarca();
        txtcant->setText(std::to_string(cant));
        mostrarFin();
    }

    // The rules declare no end; a board with no jump left is one all the same,
    // and the fewer pegs the better, one in the centre best of all.
    void mostrarFin() {
        const bool quedaSalto =
            std::any_of(Board.lines.begin(), Board.lines.end(), [this](const PegLine& line) {
                return estado[static_cast<std::size_t>(line.middle)] == 1 &&
                       estado[static_cast<std::size_t>(line.first)] !=
                           estado[static_cast<std::size_t>(line.far)];
            });
        Fin->setShown(!quedaSalto);
        if (quedaSalto)
            return;
        if (cant == 1 && estado[static_cast<std::size_t>(Board.centre)] == 1)
            txtFin->setText("\u00a1Una sola ficha, en el centro!\nEl mejor final");
        else if (cant == 1)
            txtFin->setText("\u00a1Una sola ficha!\nEn el centro ser\u00eda perfecto");
        else
            txtFin->setText("No quedan saltos\nQuedan " + std::to_string(cant) + " fichas");
    }

    void apretar(std::int32_t j) {
        ++max;
        if (max == 3) {
            apretado.fill(0);
            max = 1;
        }
        apretado[static_cast<std::size_t>(j)] = 1;
    }

    void saltar(const PegLine& line) {
        const auto p = static_cast<std::size_t>(line.first);
        const auto m = static_cast<std::size_t>(line.middle);
        const auto q = static_cast<std::size_t>(line.far);
        if (apretado[p] != 1 || apretado[q] != 1)
            return;
        if (estado[p] == 1 && estado[m] == 1 && estado[q] == 0) {
            estado[p] = 0;
            estado[m] = 0;
            estado[q] = 1;
        } else if (estado[p] == 0 && estado[m] == 1 && estado[q] == 1) {
            estado[p] = 1;
            estado[m] = 0;
            estado[q] = 0;
        }
        llamarcant();
    }

    void llamarcant() {
        cant = 0;
        for (const std::int32_t peg : estado)
            cant += peg;
    }

    void actualizar() {
        for (std::size_t i = 0; i < holes; ++i)
            circulos[i]->setShown(estado[i] == 1);
    }

    // Only a pair still open has a mark worth showing: once the second press is
    // in, the old marks wait to be wiped and mean nothing to the player.
    void mostrarMarca() {
        for (std::size_t i = 0; i < holes; ++i)
            marcas[i]->setShown(max == 1 && apretado[i] == 1);
    }

    std::array<std::int32_t, holes> estado = fullBoard();
    std::array<std::int32_t, holes> apretado{};
    std::int32_t max = 0;
    std::int32_t cant = static_cast<std::int32_t>(holes) - 1;
};

} // namespace quince
