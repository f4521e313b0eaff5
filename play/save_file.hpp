#pragma once

#include "shell/clock.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quince::play {

// One thing that happened to a game in a visit, with what the game read from
// the clock meanwhile, in order: enough to make it happen again exactly.
struct Entry {
    enum class Kind : char {
        Load = 'l',  // the scene made and started
        Press = 'p', // a button pressed, by its operation
        Type = 't',  // text typed into the field
        Erase = 'b', // a backspace in the field
        Field = 'c', // the field's text replaced
        Frame = 'f', // a frame that changed the game, or that followed an input
        Undo = 'u',  // `count` steps taken back
        Redo = 'r',  // `count` steps put forward
        Hint = 'h',  // a hint shown: the round's result is counted apart
    };
    Kind kind = Kind::Frame;
    bool step = false; // an input that undo takes back
    std::string text;  // the operation, or the text typed or set
    std::uint32_t count = 0;
    ClockReads reads;
    bool operator==(const Entry&) const = default;
};

// A game left part way, as what happened to it since its scene was made: the
// load first, then every input and every frame that changed it. Resuming plays
// it all again through the real scene, so a saved game is always one the rules
// can reach; the game's fields at the end are kept to check that it arrived.
struct SavedGame {
    std::string scene;
    // Whose save it is: drawn when a visit begins and kept by the visit that
    // resumes it, so that a window can tell its own save from another's.
    std::uint64_t visit = 0;
    // Who plays sides 1 and 2: 0 a person, else a level, or `remotePlayer`.
    std::array<std::int32_t, 2> players{};
    std::vector<Entry> entries;
    std::vector<std::int32_t> state;
    bool operator==(const SavedGame&) const = default;
};

// A side played on another device, the game going back and forth by links.
inline constexpr std::int32_t remotePlayer = -1;

// Caps that keep a forged file from making the reader or the replay work for
// long: no real game comes near them.
inline constexpr std::size_t maxTextOfEntry = 64;
inline constexpr std::uint64_t maxClockReads = 16'000'000;
inline constexpr std::size_t maxEntries = 50'000;

// A small text a person can read in a bug report: a first line naming the
// format and its version, the scene, one line per entry, who plays, the
// game's fields at the end, and a checksum of all of it.
//
//   quince-save 2
//   scene Luces
//   visit 3f2a9c0d11e84b07               whose save it is
//   l 5012                            the load read the clock once, at 5012
//   p* 388 Boton3                     a press, a step of undo: read 5400
//   f - ...                           a frame that read nothing
//   t* 0x2,1 7                        "7" typed: read 5400 twice, then 5401
//   u - 1                             one step taken back
//   h -                               a hint shown
//   players 0 3                       a person against the computer at level 3
//   state 3 0 1 ...                   the game's fields
//   checksum 0123456789abcdef
//
// Each clock reading is written as its difference from the reading before
// it (the first from 0), and "xN" after it when it was read N times in a row.
std::string writeSave(const SavedGame& game);

// Writes a save as it grows: the lines of its entries one by one, then the
// whole text at any moment at the cost of a copy, not of a rewrite.
class SaveWriter {
public:
    void begin(std::string_view scene, std::uint64_t visit);
    void add(const Entry& entry);
    // Whether the reader takes what was added: within maxEntries,
    // maxClockReads and maxTextOfEntry.
    bool readable() const {
        return entries_ <= maxEntries && reads_ <= maxClockReads && !longText_;
    }
    std::string text(const std::array<std::int32_t, 2>& players,
                     const std::vector<std::int32_t>& state) const;
    // How long the text is without its last three lines.
    std::size_t size() const { return body_.size(); }
    std::size_t entries() const { return entries_; }

private:
    std::string body_;
    std::uint64_t hash_ = 0; // of body_, so far
    std::int64_t lastRead_ = 0;
    std::size_t entries_ = 0;
    std::uint64_t reads_ = 0;
    bool longText_ = false;
};

// The last line of a save, or of any text of ours kept the same way (the
// records): "checksum " and sixteen hexadecimal digits of a hash of `body`,
// every byte before that line.
std::string checksumLine(std::string_view body);
// A text kept so, without its checksum line; none with the reason in `why`
// where that line is missing or does not match.
std::optional<std::string_view> checkedBody(std::string_view text, std::string* why = nullptr);

// A text on one line: backslashes, line feeds and carriage returns escaped,
// and back again (false for an escape that is none of those).
std::string escapeLine(std::string_view text);
bool unescapeLine(std::string_view in, std::string& out);

// The saved game, or nothing with the reason in `why`: another format or
// version, a file cut short, a wrong checksum, any line out of place, a
// count past the caps above.
std::optional<SavedGame> readSave(std::string_view text, std::string* why = nullptr);
// The game and the visit a save's text says it is of, from its first lines
// alone (the start a storage gives is enough); none for a text that does not
// begin as a save of this version does. Whether the rest is sound is known
// only once it is read whole.
struct SaveHead {
    std::string scene;
    std::uint64_t visit = 0;
};
std::optional<SaveHead> saveHead(std::string_view text);

} // namespace quince::play
