// What each game offers, game by game, as a player finds it: undo, a hint, and
// the computer's levels. Written out here rather than read from the game
// table, so that changing what a game offers is a deliberate edit in two
// places, never a slip in one.

#include "play/session.hpp"
#include "scene_fixture.hpp"

#include <set>
#include <string_view>

namespace quince::testing {
namespace {

using enum Level;

struct Offers {
    std::string_view scene;
    bool undo;
    bool hint;
    std::set<Level> levels; // the computer's, for side 2; none where it cannot play
};

const Offers offers[] = {
    {"Tateti", true, true, {Facil, Normal, Dificil}},
    {"Tateti5", true, true, {Facil, Normal, Dificil}},
    {"CuLinea", true, true, {Facil, Normal, Dificil}},
    {"MolinoOri", true, true, {Facil, Normal, Dificil}},
    {"Molino", true, true, {Facil, Normal, Dificil}},
    // Nothing to know or win by skill: the computer plays at random, at one level.
    {"Reversi", false, false, {Normal}},
    {"Papa", true, true, {Facil, Normal, Dificil}},
    {"Veintiuno", true, false, {Normal}},
    {"Solito", true, true, {}},
    {"UnoSolo", true, true, {}},
    {"Luces", true, true, {}},
    // Undo would show what chance hides.
    {"Numero4", false, true, {}},
    {"MayorMenor", false, true, {}},
    {"MasMenos", false, true, {}},
    {"Preso", false, true, {}},
};

class GameOffers : public SceneTest {};

TEST_F(GameOffers, EachGameOffersUndoAHintAndTheComputersLevelsAsStated) {
    std::set<std::string_view> stated;
    for (const Offers& game : offers) {
        SCOPED_TRACE(game.scene);
        stated.insert(game.scene);
        play::Session session(host, platform);
        load(game.scene);
        session.frame();
        const Scene& scene = *host.scene();
        EXPECT_EQ(scene.findButton(play::Session::undoOperation) != nullptr, game.undo);
        EXPECT_EQ(scene.findButton(play::Session::redoOperation) != nullptr, game.undo);
        EXPECT_EQ(scene.findButton(play::Session::hintOperation) != nullptr, game.hint);
        // quince-script's hint, and any other road to one, says the same.
        EXPECT_EQ(session.hint().has_value(), game.hint);
        EXPECT_EQ(scene.findButton(play::Session::playerOperation) != nullptr,
                  !game.levels.empty());
        for (const Level level : {Facil, Normal, Dificil})
            EXPECT_EQ(session.setPlayer(2, level), game.levels.contains(level))
                << "level " << static_cast<int>(level);
    }
    for (const GameEntry& row : gameTable())
        EXPECT_TRUE(row.column == MenuColumn::None || stated.contains(row.scene))
            << row.scene << " is not stated here";
}

} // namespace
} // namespace quince::testing
