/*
 * Holds the one table of scenes and answers lookups in it. The host's shorter list is derived from
 * the same rows at compile time, so the two cannot drift apart. Both are constant and live as long
 * as the program, so the spans and pointers handed out stay valid and nobody frees them.
 */
#include "games/registry.hpp"

#include "games/claiming/engines.hpp"
#include "games/claiming/scenes.hpp"
#include "games/lines/engines.hpp"
#include "games/lines/scenes.hpp"
#include "games/marcas.hpp"
#include "games/menu.hpp"
#include "games/mill/engines.hpp"
#include "games/mill/scenes.hpp"
#include "games/numbers/engines.hpp"
#include "games/numbers/hint_engines.hpp"
#include "games/numbers/scenes.hpp"
#include "games/solitaire/engines.hpp"
#include "games/solitaire/scenes.hpp"

#include <algorithm>
#include <array>

namespace quince {
namespace {

using enum MenuColumn;

// Fields are filled by position, so a row that sets a late one must spell out those before it:
// Preso gives hint, share and shareStart only to reach "tirada". Scene and operation names are
// separate sets: "Molino" as a scene is the row captioned "Molino volador", but as an operation it
// loads MolinoOri.
constexpr std::array games{
    GameEntry{"Intro", "Intro", "Men\u00fa", None, makeMenuScene},
    GameEntry{"Tateti", "Tateti", "Tatet\u00ed", TwoPlayers, makeTatetiScene, true,
              makeTatetiEngine},
    GameEntry{"Tateti5", "Tateti5", "Tatet\u00ed 5\u00d75", TwoPlayers, makeTateti5Scene, true,
              makeTateti5Engine},
    GameEntry{"CuLinea", "CuLinea", "Cuatro en l\u00ednea", TwoPlayers, makeCuLineaScene, true,
              makeCuLineaEngine},
    GameEntry{"MolinoOri", "Molino", "Molino", TwoPlayers, makeMolinoOriScene, true,
              makeMolinoOriEngine},
    GameEntry{"Molino", "MolinoVolador", "Molino volador", TwoPlayers, makeMolinoScene, true,
              makeMolinoEngine},
    GameEntry{"Reversi", "LaBobma", "La bomba", TwoPlayers, makeReversiScene, false,
              makeReversiEngine, false, false},
    GameEntry{"Papa", "Papa", "Puntos y cajas", TwoPlayers, makePapaScene, true, makePapaEngine},
    GameEntry{"Veintiuno", "Veintiuno", "Veintiuno", TwoPlayers, makeVeintiunoScene, true,
              makeVeintiunoEngine, false},
    GameEntry{"Solito", "Solito", "Solitario 33", OnePlayer, makeSolitoScene, true,
              makeSolitoEngine, true, true, true, "ficha"},
    GameEntry{"UnoSolo", "UnoSolo", "Solitario 45", OnePlayer, makeUnoSoloScene, true,
              makeUnoSoloEngine, true, true, true, "ficha"},
    GameEntry{"Luces", "Luces", "Luces", OnePlayer, makeLucesScene, true, makeLucesEngine, true,
              true, true, "toque"},
    GameEntry{"Numero4", "Numero4", "C\u00f3digo secreto", OnePlayer, makeNumero4Scene, false,
              makeNumero4Engine, true, true, true, "intento"},
    GameEntry{"MayorMenor", "MayorMenor", "Mayor o menor", OnePlayer, makeMayorMenorScene, false,
              makeMayorMenorEngine},
    GameEntry{"MasMenos", "MasMenos", "M\u00e1s y menos", OnePlayer, makeMasMenosScene, false,
              makeMasMenosEngine},
    GameEntry{"Preso", "Preso", "Dados y rejas", OnePlayer, makePresoScene, false, makePresoEngine,
              true, true, false, "tirada"},
    // Not a game: the player's records, from the menu.
    GameEntry{"Marcas", "Marcas", "Marcas", None, makeMarcasScene},
};

// Sized and ordered by games, so a new row there needs no second entry here.
constexpr auto scenes = [] {
    std::array<SceneEntry, games.size()> out{};
    for (std::size_t i = 0; i < games.size(); ++i)
        out[i] = {games[i].scene, games[i].make};
    return out;
}();

} // namespace

std::span<const GameEntry> gameTable() {
    return games;
}

std::span<const SceneEntry> sceneTable() {
    return scenes;
}

// Compares the whole name, case included, and returns the first match, so scene names must be
// unique or the later row is never found.
const GameEntry* findScene(std::string_view scene) {
    const auto row = std::find_if(games.begin(), games.end(),
                                  [&](const GameEntry& g) { return g.scene == scene; });
    return row == games.end() ? nullptr : &*row;
}

// Searches the menu's names instead of the host's; mixing up the two lookups can return a
// different game rather than null, as with "Molino".
const GameEntry* findOperation(std::string_view operation) {
    const auto row = std::find_if(games.begin(), games.end(),
                                  [&](const GameEntry& g) { return g.operation == operation; });
    return row == games.end() ? nullptr : &*row;
}

} // namespace quince
