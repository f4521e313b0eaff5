// The line tables of the bigger line games against the geometry of their
// boards: every run of four cells that fits on the board is tested exactly
// once, in the direction its run names, and no line wraps from one row or
// column into the next.

#include "games/lines/en_linea.hpp"
#include "games/lines/tateti3.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quince {
namespace {

// Where a cell lies on its board, and which way a line runs, as (across, up or
// down) in the board's own terms.
struct Place {
    int a, b;
    friend bool operator==(Place, Place) = default;
};

struct Board {
    int sizeA, sizeB;               // extent along a and along b
    Place (*place)(std::int32_t k); // the board's numbering
    std::int32_t (*cell)(Place p);
};

using CellSet = std::set<std::int32_t>;

// Every window of four cells on the board that runs in `direction`.
std::set<CellSet> windows(const Board& board, Place direction) {
    std::set<CellSet> found;
    for (int a = 0; a < board.sizeA; ++a) {
        for (int b = 0; b < board.sizeB; ++b) {
            CellSet cells;
            for (int n = 0; n < 4; ++n) {
                const Place p{a + n * direction.a, b + n * direction.b};
                if (p.a < 0 || p.a >= board.sizeA || p.b < 0 || p.b >= board.sizeB)
                    break;
                cells.insert(board.cell(p));
            }
            if (cells.size() == 4)
                found.insert(cells);
        }
    }
    return found;
}

// Checks one run: each of its lines lies on the board and steps by
// `direction` from cell to cell; together they are every window that way,
// once each, started in ascending order.
template <std::size_t Count>
void expectRunIsEveryWindow(const Board& board, const LineRun<Count>& run, Place direction,
                            const std::string& what) {
    SCOPED_TRACE(what);
    std::set<CellSet> lines;
    for (const std::int32_t start : run.starts) {
        const Line<4> line = lineFrom<4>(start, run.step);
        for (std::size_t n = 0; n < line.size(); ++n) {
            ASSERT_GE(line[n], 0) << "start " << start;
            ASSERT_LT(line[n], board.sizeA * board.sizeB) << "start " << start;
            if (n > 0) {
                const Place from = board.place(line[n - 1]);
                const Place to = board.place(line[n]);
                EXPECT_EQ((Place{to.a - from.a, to.b - from.b}), direction)
                    << "the line from " << start << " leaves its direction at " << line[n];
            }
        }
        EXPECT_TRUE(lines.insert(CellSet(line.begin(), line.end())).second)
            << "the line from " << start << " is tested twice";
    }
    EXPECT_EQ(lines, windows(board, direction));
    EXPECT_TRUE(std::is_sorted(run.starts.begin(), run.starts.end()));
}

TEST(LineTables, Tateti3TestsEveryFourInALineOfTheFiveByFiveBoard) {
    // k = 5 x row + column; a is the row, b the column.
    const Board board{5, 5,
                      [](std::int32_t k) {
                          return Place{k / 5, k % 5};
                      },
                      [](Place p) { return static_cast<std::int32_t>(5 * p.a + p.b); }};
    expectRunIsEveryWindow(board, tateti3Filas, {0, 1}, "rows");
    expectRunIsEveryWindow(board, tateti3Columnas, {1, 0}, "columns");
    expectRunIsEveryWindow(board, tateti3Diagonales, {1, 1}, "down and right");
    expectRunIsEveryWindow(board, tateti3Contradiagonales, {1, -1}, "down and left");
    EXPECT_EQ(tateti3Filas.starts.size() + tateti3Columnas.starts.size() +
                  tateti3Diagonales.starts.size() + tateti3Contradiagonales.starts.size(),
              28u);
}

TEST(LineTables, EnLineaTestsEveryFourInALineOfTheStandingGrid) {
    // k = 6 x column + place; a is the column, b the place from the bottom.
    const Board board{7, 6,
                      [](std::int32_t k) {
                          return Place{k / 6, k % 6};
                      },
                      [](Place p) { return static_cast<std::int32_t>(6 * p.a + p.b); }};
    expectRunIsEveryWindow(board, enLineaVerticales, {0, 1}, "vertical");
    expectRunIsEveryWindow(board, enLineaHorizontales, {1, 0}, "horizontal");
    expectRunIsEveryWindow(board, enLineaSubidas, {1, 1}, "rising");
    expectRunIsEveryWindow(board, enLineaBajadas, {-1, 1}, "falling");
    EXPECT_EQ(enLineaVerticales.starts.size() + enLineaHorizontales.starts.size() +
                  enLineaSubidas.starts.size() + enLineaBajadas.starts.size(),
              69u);
}

} // namespace
} // namespace quince
