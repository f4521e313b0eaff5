#pragma once

#include "games/engine.hpp"
#include "shell/host.hpp"

#include <span>
#include <string_view>

namespace quince {

// Where a game's card sits in the menu.
enum class MenuColumn { None, TwoPlayers, OnePlayer };

// One row per scene: everything the rest of the app needs to know about a game
// without knowing the game. Adding a game means its own files and one row here.
struct GameEntry {
    std::string_view scene;     // the name the host knows it by
    std::string_view operation; // the menu operation of CambioEscena that loads it
    std::string_view caption;   // its card in the menu, and what "back to it" calls it
    MenuColumn column;
    SceneFactory make;
    // Whether a move may be taken back. Not where an undo would show what
    // comes next (a hidden bomb, an answer, a draw) and so turn chance into
    // certainty.
    bool undo = false;
    // The computer's player and adviser for this game, if it has one.
    EngineFactory engine = nullptr;
    // Whether the engine's advice is offered as a hint; not where there is
    // nothing to advise (hidden bombs, counting to twenty-one).
    bool hint = true;
    // Whether a game can be sent as a link. Not where the game holds what
    // the player receiving it may not see (the other side's hidden bombs):
    // a link is the whole game, and is read by whoever has it.
    bool share = true;
    // Whether its link holds only the start: a puzzle sent to a friend is
    // the same board (or the same hidden code) to play, not the moves that
    // solve it.
    bool shareStart = false;
    // What a one-player game's best figure counts, for its records, in the
    // singular ("toque"); none where the best is a run.
    std::string_view unit = {};
};

// Every scene of the app, the menu first, then the games in menu order, then
// the screen of records.
std::span<const GameEntry> gameTable();

// The same rows as the host takes them: name and factory.
std::span<const SceneEntry> sceneTable();

// The row of a scene, or of the menu operation that loads it; null when none.
const GameEntry* findScene(std::string_view scene);
const GameEntry* findOperation(std::string_view operation);

// The scene the app opens with, and where the back key leads.
inline constexpr std::string_view menuScene = "Intro";

} // namespace quince
