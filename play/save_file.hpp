#pragma once

#include "play/snapshot.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quince::play {

// A game left part way: the scene, what it is now, and its undo history.
struct SavedGame {
    std::string scene;
    std::array<std::int32_t, 2> players{}; // who plays sides 1 and 2: 0 a person, else a level
    Snapshot now;
    std::vector<Snapshot> past;   // oldest first, as History keeps them
    std::vector<Snapshot> future; // the next to redo last
    bool operator==(const SavedGame&) const = default;
};

// A small text a person can read in a bug report: a first line naming the
// format and its version, the scene, the state now in full, each step of the
// history as what differs from its neighbour, and a checksum of all of it.
//
//   quince-save 1
//   scene Solito
//   players 0 3                       a person against the computer at level 3
//   game 3 0 1 ...                    the game's fields
//   elements 120                      then one line per element:
//   1 0.2 0.4 1 1 text                shown, colour, the text escaped
//   past 2                            each: "game ..." then "changes K" and
//   ...                               K lines "INDEX shown r g b a text"
//   future 0
//   checksum 0123456789abcdef
std::string writeSave(const SavedGame& game);

// A text on one line: backslashes, line feeds and carriage returns escaped,
// and back again (false for an escape that is none of those).
std::string escapeLine(std::string_view text);
bool unescapeLine(std::string_view in, std::string& out);

// The saved game, or nothing with the reason in `why`: another format or
// version, a file cut short, a wrong checksum, any line out of place.
std::optional<SavedGame> readSave(std::string_view text, std::string* why = nullptr);

} // namespace quince::play
