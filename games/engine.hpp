#pragma once

// The seam between a game and the computer that plays it or advises on it.
// An engine lives beside its game's family and is named in the game table.
// It reads the game object, but copies out only what its player may know (its
// own bombs, not the other side's; the answers given, not the secret code), and
// answers one question: which operation to press next. The play layer presses
// it through the host, as a finger would, so the game's own rules decide what
// the press does and the computer can never make an illegal move. A move of
// several presses (pick, move, take) is asked for press by press.

#include "shell/scene.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quince {

// Who plays a side: a person, or the computer at one of three strengths.
enum class Level : std::int32_t { Person = 0, Facil = 1, Normal = 2, Dificil = 3 };

// Set, from any thread, when a search's answer is no longer wanted: the player
// left, undid, or asked again. The search polls it where it counts its nodes
// and gives up as if its budget were spent; what it then returns is dropped.
class StopFlag {
public:
    void stop() { stopped_.store(true, std::memory_order_relaxed); }
    bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> stopped_{false};
};

// The flag of the search that runs on this thread, if any. Solvers poll it
// through `searchStopped` as they count nodes, so that none of their many
// signatures has to carry it; a search run without a scope is never stopped.
class StopScope {
public:
    explicit StopScope(const StopFlag& flag) : outer_(current()) { current() = &flag; }
    ~StopScope() { current() = outer_; }
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

    static bool stopped() {
        const StopFlag* flag = current();
        return flag && flag->stopped();
    }
    // The flag this thread polls, if any: for a thread it starts to poll too.
    static const StopFlag* flag() { return current(); }

private:
    static const StopFlag*& current() {
        thread_local const StopFlag* flag = nullptr;
        return flag;
    }
    const StopFlag* outer_;
};

// For a node counter: true every so often when the search was told to stop.
// Looking at the flag once in 1,024 nodes keeps its cost out of the profile and
// still ends the slowest search within a fraction of a millisecond.
inline bool searchStopped(std::uint64_t nodes) {
    return (nodes & 1023) == 0 && StopScope::stopped();
}

// The search for one press, with its own copy of what it needs: it may run on
// another thread while the game goes on, and it gives the same answer for the
// same position and seed wherever it runs (budgets are counted in nodes, never
// in time), so that a script always plays the same game.
using Search = std::function<std::optional<std::string>()>;

// Where a round stands, for matches between levels and for the play layer.
struct Outcome {
    bool over = false;     // the round (or game) has ended
    int winner = 0;        // 1 or 2; 0 for a draw or while it goes on
    bool exploded = false; // it ended with a bomb going off
};

// What a one-player game's end scored, for the player's records: whether it
// was won (solved, found, all opened) and the game's own figure (presses,
// pegs left, tries, a run, throws), better when lower or when higher.
struct Score {
    bool won = false;
    std::optional<std::int64_t> figure;
    bool lowerIsBetter = true;
    bool centre = false; // the pegs: the last one in the middle
};

// What a hint offers the player: the press to make (none when no press is
// due), the text to type first where the game takes text, and whether the
// puzzle can still be finished at all. `note` is shown beside it ("7 de 9").
struct Advice {
    std::optional<std::string> press;
    std::string text;
    bool solvable = true;
    std::string note;
};

// A hint's search: see Engine::consult.
using Consultation = std::function<Advice()>;

class Engine {
public:
    virtual ~Engine() = default;

    // The side whose press is due on the board (1 moves first when the scene
    // opens, or 2), or 0 when none is (a round over, waiting for its button).
    // One-player games: 1 while a press is due.
    virtual int toMove(const Game& game) const = 0;

    // Whether an operation is a move on the board, which a person may not
    // make while it is the computer's turn (the round buttons, the rules and
    // the way out stay theirs).
    virtual bool isMove(std::string_view operation) const = 0;

    virtual Outcome outcome(const Game& game) const = 0;

    // Whether the rules say who won a round at all: a game that only counts
    // together has rounds played, never won, lost or drawn.
    virtual bool namesWinner() const { return true; }

    // What a one-player game that is over scored. By default: won when its
    // one side won, with no figure of its own.
    virtual Score score(const Game& game) const { return {outcome(game).winner == 1, {}}; }

    // The marks of the line that won the round on show, from one end of the
    // line to the other, while its end shows; none where the game has no
    // such line or none won.
    virtual std::vector<const DisplayObject*> winningMarks(const Game&) const { return {}; }

    // Whether the key of `operation` is done with once the round in `game` is
    // over, until a new one: the play layer dims it then. Most moves are; a
    // game whose board still takes presses after its end says otherwise.
    virtual bool restsWhenOver(const Game&, std::string_view operation) const {
        return isMove(operation);
    }

    // What the player is told at once when the position on show can no longer
    // be won, where the engine knows it without a search; empty otherwise.
    virtual std::string deadEnd(const Game&) const { return {}; }

    // Whether the press due now is one the other side may not see (a bomb
    // being hidden): the computer's press is then neither marked nor heard.
    virtual bool hidesMove(const Game&) const { return false; }

    // Whether the computer can play at this level; some games have one level only.
    virtual bool hasLevel(Level level) const { return level != Level::Person; }

    // The search for the next press of the side to move at `level`, drawing its
    // own random choices (ties, the low levels' mistakes) from `seed`.
    virtual Search plan(const Game& game, Level level, std::uint64_t seed) const = 0;

    // A hint for the side to move, as a search of its own with its own copy
    // of what it needs, like `plan`'s. Two-player games advise the press
    // Difícil would make; puzzles say more (see Advice).
    virtual Consultation consult(const Game& game, std::uint64_t seed) const {
        return [search = plan(game, Level::Dificil, seed)] {
            return Advice{search(), {}, true, {}};
        };
    }

    // The hint, here and now.
    Advice advise(const Game& game, std::uint64_t seed) const { return consult(game, seed)(); }
};

using EngineFactory = std::unique_ptr<Engine> (*)();

} // namespace quince
