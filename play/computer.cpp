/*
 * Keeps who plays each side of the current scene's game, a person, a remote player or the engine
 * at some level, and starts the engine's searches on a runner. enterScene sets the engine and the
 * flags that the other methods test. opponent_ implies an engine, so code behind that test uses
 * engine_ unchecked. Chosen levels are remembered by scene name, while remote sides are cleared on
 * entering a scene.
 */
#include "play/computer.hpp"

#include "play/save_file.hpp"

#include <utility>

namespace quince::play {

// The running search is cancelled before the engine changes. Hints need only an engine and the
// row's flag; an opponent also needs the two-player column.
void Computer::enterScene(const Scene& scene, const GameEntry* row) {
    runner_->cancel();
    engine_ = row && row->engine ? row->engine() : nullptr;
    opponent_ = engine_ && row->column == MenuColumn::TwoPlayers;
    hints_ = engine_ && row->hint;
    scene_ = scene.name();
    levels_ = opponent_ ? chosen_[scene_] : std::array<Level, 3>{};
    remote_ = {};
}

void Computer::setRemote(int side, bool on) {
    if (!opponent_ || (side != 1 && side != 2))
        return;
    remote_[static_cast<std::size_t>(side)] = on;
    // A remote side counts as Person so that the engine does not move for it. chosen_ is not
    // written here.
    if (on)
        levels_[static_cast<std::size_t>(side)] = Level::Person;
}

bool Computer::remoteToMove(const Game& game) const {
    return opponent_ && anyRemote() && remote(engine_->toMove(game));
}

// Sides are 1 and 2; any other, such as the 0 of a finished puzzle, gives Person, so toMove is
// false.
Level Computer::levelOf(int side) const {
    return (side == 1 || side == 2) && opponent_ ? levels_[static_cast<std::size_t>(side)]
                                                 : Level::Person;
}

bool Computer::setSide(const Scene& scene, int side, Level level) {
    const auto n = static_cast<std::int32_t>(level);
    if (!opponent_ || scene.name() != scene_ || (side != 1 && side != 2) || n < 0 ||
        n > static_cast<std::int32_t>(Level::Dificil) ||
        (level != Level::Person && !engine_->hasLevel(level)))
        return false;
    levels_[static_cast<std::size_t>(side)] = level;
    remote_[static_cast<std::size_t>(side)] = false;
    chosen_[scene_] = levels_;
    return true;
}

// Steps past levels the engine lacks. Dificil wraps to Person, which always ends the loop.
Level Computer::nextChoice(Level level) const {
    if (!engine_)
        return Level::Person;
    Level next = level;
    do {
        next = next == Level::Dificil ? Level::Person
                                      : static_cast<Level>(static_cast<std::int32_t>(next) + 1);
    } while (next != Level::Person && !engine_->hasLevel(next));
    return next;
}

std::array<std::int32_t, 2> Computer::players() const {
    const auto of = [this](std::size_t side) {
        return remote_[side] ? remotePlayer : static_cast<std::int32_t>(levels_[side]);
    };
    return {of(1), of(2)};
}

void Computer::takePlayers(const Scene& scene, std::array<std::int32_t, 2> players) {
    if (!opponent_ || scene.name() != scene_)
        return;
    for (int side = 1; side <= 2; ++side) {
        const std::int32_t player = players[static_cast<std::size_t>(side - 1)];
        const auto level = static_cast<Level>(player);
        remote_[static_cast<std::size_t>(side)] = player == remotePlayer;
        // A level the engine lacks leaves the side's earlier level in place, though its remote
        // mark is already updated.
        if (player == remotePlayer)
            levels_[static_cast<std::size_t>(side)] = Level::Person;
        else if (level == Level::Person || engine_->hasLevel(level))
            levels_[static_cast<std::size_t>(side)] = level;
    }
    chosen_[scene_] = levels_;
}

bool Computer::toMove(const Game& game) const {
    return levelToMove(game) != Level::Person;
}

Level Computer::levelToMove(const Game& game) const {
    if (!opponent_)
        return Level::Person;
    return levelOf(engine_->toMove(game));
}

void Computer::setRunner(std::unique_ptr<SearchRunner> runner) {
    runner_->cancel();
    runner_ = std::move(runner);
}

void Computer::start(const Scene& scene, SearchRequest::Kind kind, Level level,
                     std::string position) {
    if (!engine_ || !scene.game())
        return;
    // One clock reading is both the search's seed and its start time.
    const std::int64_t now = clock_.peek();
    SearchRequest request{kind, level, static_cast<std::uint64_t>(now), scene.name(),
                          std::move(position)};
    SearchBody body = searchBody(*engine_, *scene.game(), request);
    kind_ = kind;
    since_ = now;
    runner_->start(request, std::move(body));
}

} // namespace quince::play
