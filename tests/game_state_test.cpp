// A game's private fields go into one row of integers and come back whole.

#include "shell/game_state.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace quince {
namespace {

// Its state takes six integers in a row: one for the turn, one for the bool, three for the cells
// and one for the moves.
struct Toy {
    std::int32_t turn = 1;
    bool over = false;
    std::array<std::int32_t, 3> cells{};
    std::int32_t moves = 0;

    auto state() const { return std::tie(turn, over, cells, moves); }
    // Ties mutable references, so assign can write through the temporary tuple; the order must
    // match the const overload, or values would return to the wrong fields.
    auto state() { return std::tie(turn, over, cells, moves); }
};

TEST(GameState, FieldsGoIntoOneRowInTheirOrderAndComeBack) {
    Toy a;
    a.turn = -7;
    a.over = true;
    // The lowest int32 is written as a subtraction because 2147483648 does not fit a 32-bit int.
    a.cells = {4, 0, -2147483647 - 1};
    a.moves = 2147483647;
    const std::vector<std::int32_t> row = game_state::flatten(std::as_const(a).state());
    EXPECT_EQ(row, (std::vector<std::int32_t>{-7, 1, 4, 0, -2147483647 - 1, 2147483647}));

    Toy b;
    ASSERT_TRUE(game_state::assign(b.state(), row));
    EXPECT_EQ(std::as_const(b).state(), std::as_const(a).state());
}

TEST(GameState, ARowOfAnotherWidthWritesNothing) {
    Toy t;
    // Empty, one short and one long of six; the ones differ from the defaults from the second
    // field on, so a partial write reaching it would show.
    const std::vector<std::vector<std::int32_t>> wrong{{}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}};
    for (const auto& row : wrong) {
        EXPECT_FALSE(game_state::assign(t.state(), row)) << row.size();
        EXPECT_EQ(std::as_const(t).state(), Toy{}.state());
    }
}

} // namespace
} // namespace quince
