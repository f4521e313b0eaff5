#pragma once

// Searches beside the frames. The computer's press and a hint can take a
// while on a hard position; no frame, no key and no way out may wait for
// them. A runner takes one search at a time: starting another, or cancelling,
// tells the one running to stop and drops its answer, and nothing ever waits
// for a dropped search to end.

#include "games/engine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quince::play {

// What a search is asked, in a form that can travel: a runner that cannot
// share memory with the session (the page's worker) rebuilds the position
// from it: the game on show as its save gives it, played again, where the
// runner needs it (needsPosition).
struct SearchRequest {
    enum class Kind { Move, Hint };
    Kind kind = Kind::Move;
    Level level = Level::Dificil; // for a move
    std::uint64_t seed = 0;
    std::string scene;
    std::string position; // a save's text
};

// The search itself, as the engine gives it: it holds its own copy of what it
// reads, so it may run on any thread while the game goes on.
using SearchBody = std::function<Advice()>;

// The engine's search for a request, on the game as it is now.
SearchBody searchBody(const Engine& engine, const Game& game, const SearchRequest& request);

class SearchRunner {
public:
    virtual ~SearchRunner() = default;
    // Starts a search; one still running is told to stop and never answers.
    virtual void start(const SearchRequest& request, SearchBody body) = 0;
    // The answer of the search started last, once, when it is there.
    virtual std::optional<Advice> take() = 0;
    // Tells the running search to stop and drops its answer.
    virtual void cancel() = 0;
    // A search was started and has not been taken or cancelled yet.
    virtual bool busy() const = 0;
    // Whether a request must carry the position: a runner that cannot share
    // the session's memory rebuilds it from there; the others run the body.
    virtual bool needsPosition() const { return false; }
};

// In the caller's thread, at once: scripts and tests, which must play the
// same game every time on one thread.
class InlineRunner final : public SearchRunner {
public:
    void start(const SearchRequest& request, SearchBody body) override;
    std::optional<Advice> take() override;
    void cancel() override { answer_.reset(); }
    bool busy() const override { return answer_.has_value(); }

private:
    std::optional<Advice> answer_;
};

// On a thread of its own per search: the app. A dropped search is told to
// stop and left to end by itself; it is joined once it has, at a later call,
// so the caller never waits for it.
class ThreadRunner final : public SearchRunner {
public:
    ThreadRunner() = default;
    // Closing the app: every search is told to stop and given a moment to
    // end (they end within a few milliseconds of being told); one that has
    // not is left behind rather than waited for.
    ~ThreadRunner() override;
    ThreadRunner(const ThreadRunner&) = delete;
    ThreadRunner& operator=(const ThreadRunner&) = delete;

    void start(const SearchRequest& request, SearchBody body) override;
    std::optional<Advice> take() override;
    void cancel() override;
    bool busy() const override { return current_.has_value(); }

    // Searches told to stop whose threads have not ended yet.
    std::size_t dropped() {
        reap();
        return dropped_.size();
    }

private:
    struct Task;
    struct Running {
        std::shared_ptr<Task> task;
        std::thread thread;
    };
    void drop();
    void reap();

    std::optional<Running> current_;
    std::vector<Running> dropped_;
};

// A request as one text, and the answer to such a text made from it alone:
// the scene is built afresh, the position put back, and its engine asked.
// Used by a runner in another address space (a Web Worker); the answer is the
// one the session's own engine would give for the same request.
std::string writeRequest(const SearchRequest& request);
std::optional<Advice> answerRequest(std::string_view text, std::string* why = nullptr);
std::string writeAdvice(const Advice& advice);
std::optional<Advice> readAdvice(std::string_view text);

} // namespace quince::play
