// The numbered operations of every game (A0 to A63, circulo1 to circulo25 ...):
// each is named as the game names it, and the button bound under that name does
// what calling the operation on the game does, place by place.

#include "games/claiming/papa.hpp"
#include "games/claiming/reversi.hpp"
#include "games/lines/en_linea.hpp"
#include "games/lines/tateti.hpp"
#include "games/lines/tateti3.hpp"
#include "games/mill/mill_game.hpp"
#include "games/numbers/preso.hpp"
#include "games/registry.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quince::testing {
namespace {

// Checks tables of member-function operations against the scenes that bind them. Each table is
// flattened into a Family, which drops the game's type by wrapping every member pointer in a
// callable taking Game&, so one parameterised test can serve all the games. For each place the
// test drives two hosts in step, one through the named button and one through the callable, and
// compares their game states.
struct Family {
    std::string_view scene;
    std::string_view prefix; // the name of place k is prefix + (k + first)
    int first;
    std::size_t count;
    std::vector<std::string_view> names;
    std::vector<std::function<void(Game&)>> calls;
};

// The count is given apart from the table's own size N, so that the test can notice a table with
// too few or too many entries.
template <class G, std::size_t N>
Family family(std::string_view scene, const std::array<Operation<G>, N>& table,
              std::string_view prefix, int first, std::size_t count) {
    Family f{scene, prefix, first, count, {}, {}};
    for (const Operation<G>& op : table) {
        f.names.push_back(op.name);
        // The cast is unchecked: the scene named in the family must hold a game of type G.
        f.calls.push_back([press = op.press](Game& game) { (static_cast<G&>(game).*press)(); });
    }
    return f;
}

void PrintTo(const Family& f, std::ostream* out) {
    *out << f.scene << ' ' << f.prefix;
}

class OperationsTest : public ::testing::TestWithParam<Family> {};

TEST_P(OperationsTest, EachIsNamedByItsPlaceAndItsButtonDoesWhatTheOperationDoes) {
    const Family& f = GetParam();
    // Stops here on a mismatch, since the loop indexes names and calls up to count.
    ASSERT_EQ(f.names.size(), f.count);
    for (std::size_t k = 0; k < f.count; ++k) {
        // With prefix "circulo" and first 1, place 0 gives circulo1 and place 24 gives circulo25.
        const std::string name = std::string(f.prefix) + std::to_string(k + f.first);
        EXPECT_EQ(f.names[k], name) << "place " << k;

        // Fresh hosts for every place, each on its own platform, so no press builds on an earlier
        // one.
        SimulatedPlatform pressed, called;
        Host byButton(pressed, sceneTable()), byCall(called, sceneTable());
        ASSERT_TRUE(byButton.load(f.scene) && byCall.load(f.scene));
        byButton.frame();
        byCall.frame();
        ASSERT_EQ(byButton.press(name), Host::Press::Done) << name;
        // Goes straight to the game, bypassing the button lookup that press(name) relies on.
        f.calls[k](*byCall.scene()->game());
        byButton.frame();
        byCall.frame();
        EXPECT_EQ(byButton.scene()->gameState(), byCall.scene()->gameState()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, OperationsTest,
    ::testing::Values(family("Reversi", Reversi::cellOperations, "A", 0, 64),
                      family("Papa", Papa::horizontalOperations, "AHor", 0, 30),
                      family("Papa", Papa::verticalOperations, "AVer", 0, 30),
                      family("MolinoOri", MillGame::pointOperations, "A", 0, 24),
                      family("Molino", MillGame::pointOperations, "A", 0, 24),
                      family("CuLinea", EnLinea::columnOperations, "apreta", 0, 7),
                      family("Tateti", Tateti::cellOperations, "circulo", 1, 9),
                      family("Tateti5", Tateti3::cellOperations, "circulo", 1, 25),
                      family("Preso", Preso::barOperations, "Apreto", 1, 9),
                      family("Luces", Luces::lightOperations, "Boton", 0, 25),
                      family("Solito", Solito::holeOperations, "apreta", 0, 33),
                      family("UnoSolo", UnoSolo::holeOperations, "apreta", 0, 45)),
    [](const ::testing::TestParamInfo<Family>& info) {
        // The prefix keeps the two Papa families apart, as PapaAHor and PapaAVer; test names
        // within a suite must be unique.
        return std::string(info.param.scene) + std::string(info.param.prefix);
    });

} // namespace
} // namespace quince::testing
