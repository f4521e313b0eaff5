#pragma once

#include "play/history.hpp"
#include "play/save_file.hpp"
#include "play/snapshot.hpp"
#include "play/storage.hpp"
#include "shell/host.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quince::play {

// Plays a saved game again through the scene its load made (the host's game
// clock played the load's readings), entry by entry, with the clock readings
// each was written with; the steps of undo go into `history`, where there is
// one. False with the reason at the first entry the rules refuse: a press of
// no visible button of the game, the clock read more or fewer times than
// written, the scene left, an address opened, or an end where the game's
// fields are not the ones the save gives. The scene is then no longer worth
// keeping, and may be gone.
bool replay(Host& host, const SavedGame& saved, History* history, std::string& why);

// Saving and resuming for one session. While a game is visited, everything
// that changes it becomes an entry of its save, written to storage as it
// grows; the menu offers the saved game, and a resumed one is played again
// before it is shown. A mark of the save this session last wrote or resumed
// means that leaving removes that one only, never another window's.
class Keeper {
public:
    static constexpr std::string_view saveName = "partida.txt";

    explicit Keeper(Storage* storage) : storage_(storage) {}

    // A visit begins: to a game, whose scene was just made with these
    // readings of the clock, or to anything else (nothing is recorded).
    void begin(const Scene& scene, bool game, ClockReads load);
    // A visit whose save was played again: it goes on from there.
    void adopt(const Scene& scene, const SavedGame& saved);

    // An input changed the game to `after`; the frames that follow it are
    // kept until one changes nothing, so that whatever a game remembers from
    // frame to frame comes back as well.
    void input(Entry entry, Snapshot after);
    // A frame has run, with these readings: kept when it changed the game.
    void frame(const Scene& scene, ClockReads reads);

    // The save as it stands; none outside a game.
    std::optional<std::string> text(const Scene& scene,
                                    const std::array<std::int32_t, 2>& players) const;
    enum class Write { Nothing, Done, Failed };
    // Writes the save when there is something new in it since the last write.
    Write write(const Scene& scene, const std::array<std::int32_t, 2>& players);
    // The way out or a new game ends the visit, and with it the save, if it
    // is this session's own.
    void end();

    // The scene of the saved game the menu may offer, or none; a damaged
    // save is set aside with the reason.
    std::optional<std::string> offer();
    // The save offered last, taken to be resumed: from now on this session's.
    std::optional<SavedGame> takeOffered();
    // A save that was not played again: set aside with the reason, when it
    // is the stored one the menu offered.
    void refuse(const SavedGame& saved, std::string_view why);
    // A save read from elsewhere, to be resumed: none with the reason when it
    // is damaged or of no game.
    static std::optional<SavedGame> read(std::string_view text, std::string* why);

private:
    // The save in storage is of this visit.
    bool stored(std::uint64_t visit) const;

    Storage* storage_;
    bool recording_ = false;
    SaveWriter writer_;
    Snapshot last_;             // the game after the last entry
    bool settling_ = false;     // the last entry was an input, or a frame that changed something
    bool worthKeeping_ = false; // an input since the scene was made
    std::size_t writtenEntries_ = 0;
    std::array<std::int32_t, 2> writtenPlayers_{};
    std::uint64_t visit_ = 0;          // the mark of the visit recorded now
    std::optional<std::uint64_t> own_; // of the save this session wrote or resumed last
    std::optional<SavedGame> offered_;
    bool resumingStored_ = false; // the save being played again is the offered one
};

} // namespace quince::play
