#pragma once

#include "games/engine.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quince::play {

// How a round or a game ended, as the player's records count it.
struct Result {
    std::string scene;
    bool hinted = false; // a hint was taken on the way: counted apart
    // Two players: side 1's result against who played side 2 (0 a person,
    // else the computer's level): the winner 1 or 2, or 0 for a draw.
    bool twoPlayers = false;
    int against = 0;
    int winner = 0;
    // One player: what the game's end scored.
    Score score;
};

// What each game's player has done, kept between runs: a count or a best for
// each figure, by name ("won.3": rounds side 1 won against Difícil). Apart
// with hints, under "hinted." names.
class Records {
public:
    using Figures = std::map<std::string, std::int64_t, std::less<>>;

    // Counts a result in. True when it beat a best kept before (a first
    // best beats nothing).
    bool add(const Result& result);
    const Figures* of(std::string_view scene) const;
    // One figure of a game, where it keeps one.
    std::optional<std::int64_t> figure(std::string_view scene, std::string_view name) const;
    // Takes back one result of a game, which took its figures from `before`
    // (none: it had none) to `after`, as undo of the move that ended it does.
    // Exactly where they are still `after`; else, other results having come
    // since (another window's), its counts alone: a best or a streak stays.
    void takeBack(std::string_view scene, const Figures* before, const Figures& after);
    void clear() { scenes_.clear(); }
    bool empty() const { return scenes_.empty(); }
    bool operator==(const Records&) const = default;

    // A small text with a checksum, as a save is, and back: none, with the
    // reason, for a damaged or forged text (a game there is not, a figure no
    // game keeps, a number out of bounds, more lines than any player makes).
    std::string text() const;
    static std::optional<Records> read(std::string_view text, std::string* why = nullptr);
    // The line a game's menu card shows of its records, without hints:
    // "3–1 contra Difícil", "Mejor: 11 toques"; empty where there is none.
    std::string summary(std::string_view scene) const;
    // Everything a game's records hold, for the screen of records: one line
    // without hints and one with ("con pistas: ..."); empty where none.
    std::string details(std::string_view scene) const;

    static constexpr std::string_view fileName = "marcas.txt";
    static constexpr std::int64_t maxValue = 1'000'000'000;

private:
    std::map<std::string, Figures, std::less<>> scenes_;
};

} // namespace quince::play
