#pragma once

#include "games/engine.hpp"
#include "games/registry.hpp"
#include "play/search.hpp"
#include "shell/clock.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quince::play {

// The computer beside a game: the game's engine, who plays each side, and the
// one search at a time that its presses and the hints run in, beside the
// frames. Who plays is kept per scene for the rest of the run.
class Computer {
public:
    // A search that has run this long says so on screen.
    static constexpr std::int64_t thinkingMs = 300;

    explicit Computer(Clock& clock) : clock_(clock) {}

    // A new scene: its engine, and who plays each side there as last chosen.
    // A search for the scene that is gone is stopped and its answer dropped.
    void enterScene(const Scene& scene, const GameEntry* row);

    const Engine* engine() const { return engine_.get(); }
    // The computer may play a side here: a two-player game with an engine.
    bool canPlay() const { return opponent_; }
    // Its engine's advice is offered as a hint here, as the game table says.
    bool givesHints() const { return hints_; }
    // Who plays `side` (1, who moves first, or 2): a person where the
    // computer cannot play.
    Level levelOf(int side) const;
    // False, with nothing changed, for a side or a level there is not.
    bool setSide(const Scene& scene, int side, Level level);
    // The choice after `level` on the key of who plays: each level the
    // engine has, then a person again.
    Level nextChoice(Level level) const;
    // A side played on another device, by turns through links: neither the
    // computer nor a person here plays it. Only a save or a link makes one,
    // or the key of who plays; a new game is played on one device again.
    bool remote(int side) const {
        return (side == 1 || side == 2) && remote_[static_cast<std::size_t>(side)];
    }
    bool anyRemote() const { return remote_[1] || remote_[2]; }
    void setRemote(int side, bool on);
    bool remoteToMove(const Game& game) const;
    // Who plays each side, as a save keeps it (a remote side as
    // remotePlayer); and taken from a save, each side whose level is one the
    // engine has.
    std::array<std::int32_t, 2> players() const;
    void takePlayers(const Scene& scene, std::array<std::int32_t, 2> players);
    // The side to move in `game` is the computer's, and at which level.
    bool toMove(const Game& game) const;
    Level levelToMove(const Game& game) const;

    // Searches: one at a time, on the runner a front end gives (in the frame
    // or press that asks where none is given, as scripts and tests need).
    void setRunner(std::unique_ptr<SearchRunner> runner);
    bool needsPosition() const { return runner_->needsPosition(); }
    // Starts a search for the game as it is now; one running is stopped.
    // `position` is the game's save, for a runner that needs it.
    void start(const Scene& scene, SearchRequest::Kind kind, Level level, std::string position);
    // Stops the search in flight; whatever it would say is dropped.
    void stop() { runner_->cancel(); }
    bool busy() const { return runner_->busy(); }
    bool busyWith(SearchRequest::Kind kind) const { return busy() && kind_ == kind; }
    // The answer of the search in flight, once it is in, and what it was for.
    std::optional<Advice> take() { return busy() ? runner_->take() : std::nullopt; }
    SearchRequest::Kind kind() const { return kind_; }
    // It has been running for thinkingMs or more.
    bool thinking() const { return busy() && clock_.peek() - since_ >= thinkingMs; }

private:
    Clock& clock_;
    std::unique_ptr<Engine> engine_;
    bool opponent_ = false;
    bool hints_ = false;
    std::array<Level, 3> levels_{}; // by side, 1 and 2
    std::array<bool, 3> remote_{};
    std::map<std::string, std::array<Level, 3>, std::less<>> chosen_; // by scene
    std::string scene_;
    std::unique_ptr<SearchRunner> runner_ = std::make_unique<InlineRunner>();
    SearchRequest::Kind kind_ = SearchRequest::Kind::Move;
    std::int64_t since_ = 0;
};

} // namespace quince::play
