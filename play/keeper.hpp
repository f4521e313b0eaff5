#pragma once

#include "play/history.hpp"
#include "play/save_file.hpp"
#include "play/snapshot.hpp"
#include "play/storage.hpp"
#include "shell/host.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quince::play {

// Plays a saved game again through the scene its load made (the host's game
// clock played the load's readings), entry by entry, with the clock readings
// each was written with; the steps of undo go into `history`, where there is
// one. False with the reason at the first entry the rules refuse: a press of
// no visible button of the game, the clock read more or fewer times than
// written, the scene left, an address opened, or an end where the game's
// fields are not the ones the save gives. The scene is then no longer worth
// keeping, and may be gone. `each` is told of every entry once it is played,
// the load's excepted.
bool replay(Host& host, const SavedGame& saved, History* history, std::string& why,
            const std::function<void(const Entry&)>& each = {});
// Makes the saved game's scene on `host` with the clock readings its load
// took, as `replay` then expects to find it.
void loadAsSaved(Host& host, const SavedGame& saved);

// Saving and resuming for one session. Every game keeps a save of its own,
// as the best puzzle apps keep the last game of every puzzle: while a game is
// visited, everything that changes it becomes an entry of its save, written
// to storage as it grows, and it stays when the visit ends, to be resumed the
// next time the game is opened. One writer at a time: a save is written over
// only while the one in storage carries a mark this session drew, or is the
// very save it took to go on with, so that of two windows on one game the
// second to write is told it cannot save instead of taking the first's game.
class Keeper {
public:
    static std::string saveName(std::string_view scene);
    // Where earlier versions kept the one save of every game: it becomes its
    // game's own save when that game has none.
    static constexpr std::string_view sharedSaveName = "partida.txt";
    // The game last played, for the top of the menu.
    static constexpr std::string_view lastPlayedName = "ultima.txt";

    explicit Keeper(Storage* storage) : storage_(storage) {}

    // A visit begins: to a game, whose scene was just made with these
    // readings of the clock, or to anything else (nothing is recorded).
    void begin(const Scene& scene, bool game, ClockReads load);
    // A visit whose save was played again goes on from there. A save taken
    // from storage is written again only once something changes; any other
    // (the game a new one replaced, a script's file) is what is on show now,
    // and is written at the next chance.
    void adopt(const Scene& scene, const SavedGame& saved, bool fromStorage);
    // The player opened another game of `scene` over the one stored (a link):
    // this session may write over that save, once the game it opened changes.
    void mayReplace(std::string_view scene);

    // An input changed the game to `after`; the frames that follow it are
    // kept until one changes nothing, so that whatever a game remembers from
    // frame to frame comes back as well.
    void input(Entry entry, Snapshot after);
    // A frame has run, with these readings: kept when it changed the game.
    void frame(const Scene& scene, ClockReads reads);
    // A hint was shown. Kept with the game, so that its round counts apart
    // after a resume too; by itself it is no reason to keep a game that has
    // had no input.
    void hint();

    // The save as it stands; none outside a game.
    std::optional<std::string> text(const Scene& scene,
                                    const std::array<std::int32_t, 2>& players) const;
    // The same after the scene is gone: the game as its last entry left it.
    std::optional<std::string> lastText(const std::array<std::int32_t, 2>& players) const;
    // Something was done in the game since its scene was made or resumed.
    bool worthKeeping() const { return recording_ && worthKeeping_; }
    enum class Write { Nothing, Done, Failed };
    // Writes the save when there is something new in it since the last write.
    Write write(const Scene& scene, const std::array<std::int32_t, 2>& players);
    // The visit is over; its save stays.
    void end() { recording_ = false; }
    // The save in storage of the game recorded now may be written over by
    // this session: there is none, or it carries a mark of this session's.
    bool mayWrite();

    // What the menu tells of: the games that have a save in storage, told by
    // its first lines alone (whether one is sound is known once it is taken),
    // and of those the one played last.
    struct Offers {
        std::vector<std::string> saved;
        std::optional<std::string> last;
        bool operator==(const Offers&) const = default;
    };
    Offers offers();
    // The stored save of a game, to be resumed, and from now on this
    // session's to write over; none when there is none, and a damaged one is
    // set aside with the reason.
    std::optional<SavedGame> take(std::string_view scene);
    // A save that was not played again: set aside with the reason, when it
    // is the stored one that was taken.
    void refuse(const SavedGame& saved, std::string_view why);
    // A save read from elsewhere, to be resumed: none with the reason when it
    // is damaged or of no game.
    static std::optional<SavedGame> read(std::string_view text, std::string* why);

private:
    void takeOverShared();
    void markLastPlayed(std::string_view scene);
    Storage::MayReplace ours() const;

    Storage* storage_;
    bool recording_ = false;
    SaveWriter writer_;
    std::string scene_;         // of the visit recorded
    Snapshot last_;             // the game after the last entry
    bool settling_ = false;     // the last entry was an input, or a frame that changed something
    bool worthKeeping_ = false; // an input since the scene was made
    bool toldLast_ = false;     // this visit's game is the last played
    std::size_t writtenEntries_ = 0;
    std::array<std::int32_t, 2> writtenPlayers_{};
    std::uint64_t visit_ = 0; // the mark of the visit recorded now
    // Every mark this session drew: a stored save with one of them is this
    // session's to write over, as no other window writes under them (one
    // that goes on with such a save draws a mark of its own). And the saves
    // it took, by a hash of their text: each is its to write over as long as
    // it is there unchanged, while its own writer may still be writing it.
    std::set<std::uint64_t> drawn_;
    std::set<std::size_t> takenTexts_;
    std::optional<std::uint64_t> taken_; // the stored save being played again
    std::size_t takenHash_ = 0;          // and its text's hash
    bool sharedLooked_ = false;
};

} // namespace quince::play
