/*
 * Runs an engine's search in the caller's thread or on a thread of its own, and carries a request
 * and its answer as text. searchBody makes the callable that a runner's start takes, and take
 * gives the answer out once. ThreadRunner shares a Task with each thread: the stop flag goes in,
 * and the answer and done come out under the mutex. Dropped searches move from current_ to
 * dropped_, where reap joins those that are done. answerRequest reads what writeRequest wrote,
 * plays the position again and runs the same searchBody.
 */
#include "play/search.hpp"

#include "games/registry.hpp"
#include "play/save_file.hpp"
#include "play/session.hpp"
#include "shell/host.hpp"
#include "shell/platform.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace quince::play {

SearchBody searchBody(const Engine& engine, const Game& game, const SearchRequest& request) {
    if (request.kind == SearchRequest::Kind::Hint)
        return engine.consult(game, request.seed);
    // plan is called here, as the lambda is made, while the game can be read; only the search it
    // returns runs later, perhaps on another thread.
    return [search = engine.plan(game, request.level, request.seed)] {
        return Advice{search(), {}, true, {}};
    };
}

void InlineRunner::start(const SearchRequest&, SearchBody body) {
    answer_ = body();
}

std::optional<Advice> InlineRunner::take() {
    // A plain move would leave answer_ holding an emptied value, and busy would stay true.
    return std::exchange(answer_, std::nullopt);
}

// What a search's thread shares with the runner: the runner may drop it and
// go on while the thread still runs, so the thread holds it as well.
struct ThreadRunner::Task {
    StopFlag stop;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    Advice answer;
};

ThreadRunner::~ThreadRunner() {
    drop();
    // A search polls its flag every thousand nodes or so and ends well within
    // a millisecond, so this hardly ever waits; one still running after 50 ms
    // (a long loop that does not poll) is left to the process's end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    // One deadline serves them all: three searches that do not end cost 50 ms together, not 150.
    for (Running& r : dropped_) {
        std::unique_lock lock(r.task->mutex);
        if (r.task->ended.wait_until(lock, deadline, [&] { return r.task->done; })) {
            lock.unlock();
            r.thread.join();
        } else {
            lock.unlock();
            // Destroying a thread neither joined nor detached would end the program. The Task
            // outlives the runner through the thread's own shared pointer.
            r.thread.detach();
        }
    }
}

void ThreadRunner::start(const SearchRequest&, SearchBody body) {
    // The old search has to leave current_ first, since assigning over a thread not yet joined
    // ends the program.
    drop();
    reap();
    auto task = std::make_shared<Task>();
    std::thread thread([task, body = std::move(body)] {
        Advice answer;
        {
            const StopScope scope(task->stop);
            answer = body();
        }
        // The body has run without the lock, so take can look at done at any moment without
        // waiting for the search.
        const std::lock_guard lock(task->mutex);
        task->answer = std::move(answer);
        task->done = true;
        task->ended.notify_all();
    });
    current_ = Running{std::move(task), std::move(thread)};
}

std::optional<Advice> ThreadRunner::take() {
    reap();
    if (!current_)
        return std::nullopt;
    {
        const std::lock_guard lock(current_->task->mutex);
        if (!current_->task->done)
            return std::nullopt;
    }
    current_->thread.join(); // it has ended: this returns at once
    Advice answer = std::move(current_->task->answer);
    current_.reset();
    return answer;
}

void ThreadRunner::cancel() {
    drop();
    reap();
}

// Does not wait for the thread: it raises the flag and moves the search aside, along with an
// answer it may already hold but nobody took.
void ThreadRunner::drop() {
    if (!current_)
        return;
    current_->task->stop.stop();
    dropped_.push_back(std::move(*current_));
    current_.reset();
}

void ThreadRunner::reap() {
    std::erase_if(dropped_, [](Running& r) {
        {
            const std::lock_guard lock(r.task->mutex);
            if (!r.task->done)
                return false;
        }
        // Has to be joined before erase_if overwrites or destroys the entry.
        r.thread.join();
        return true;
    });
}

namespace {

constexpr std::string_view requestHeader = "quince-search 1\n";

std::string_view nextLine(std::string_view& text) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a break is still given; past the end each line comes out empty, so
    // callers must test what they get.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

bool parseNumber(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20)
        return false;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, which could wrap. With n at 1844674407370955161 a next digit
        // of 5 gives the highest value and passes, and 6 is refused.
        if (n > (UINT64_MAX - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

} // namespace

std::string writeRequest(const SearchRequest& request) {
    std::string out(requestHeader);
    out += request.kind == SearchRequest::Kind::Hint ? "hint " : "move ";
    out += std::to_string(static_cast<std::int32_t>(request.level)) + " " +
           std::to_string(request.seed) + "\n";
    // The position goes last and as it is, being many lines itself; it names the scene, so
    // request.scene is not written.
    return out + request.position;
}

std::optional<Advice> answerRequest(std::string_view text, std::string* why) {
    const auto refuse = [&](std::string reason) -> std::optional<Advice> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (!text.starts_with(requestHeader))
        return refuse("not a search request");
    text.remove_prefix(requestHeader.size());
    const std::string_view what = nextLine(text);
    const auto space1 = what.find(' '), space2 = what.rfind(' ');
    std::uint64_t level = 0, seed = 0;
    // In "move 2 42" the spaces are at 4 and 6, with the level between. One space alone is refused
    // here, and a fourth word makes the level "2 42", which is no number.
    if (space1 == std::string_view::npos || space1 == space2 ||
        !parseNumber(what.substr(space1 + 1, space2 - space1 - 1), level) ||
        level > static_cast<std::uint64_t>(Level::Dificil) ||
        !parseNumber(what.substr(space2 + 1), seed))
        return refuse("the request's second line is not KIND LEVEL SEED");
    SearchRequest request;
    const std::string_view kind = what.substr(0, space1);
    if (kind == "hint")
        request.kind = SearchRequest::Kind::Hint;
    else if (kind != "move")
        return refuse("a search is for a move or a hint");
    request.level = static_cast<Level>(level);
    request.seed = seed;

    // The position, played again through the scene as the session did.
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(menuScene);
    Session session(host, platform);
    std::string problem;
    if (!session.resumeFrom(text, &problem))
        return refuse(problem);
    const GameEntry* row = host.scene() ? findScene(host.scene()->name()) : nullptr;
    if (!row || !row->engine || !host.scene()->game())
        return refuse("the scene has no engine");
    const std::unique_ptr<Engine> engine = row->engine();
    // Runs at once, before the host, session and engine made here go away. The request has no
    // position or scene set, as searchBody reads only its kind, level and seed.
    return searchBody(*engine, *host.scene()->game(), request)();
}

std::string writeAdvice(const Advice& advice) {
    std::string out = advice.press ? "press " + escapeLine(*advice.press) + "\n" : "none\n";
    out += advice.solvable ? "solvable\n" : "unsolvable\n";
    out += "text " + escapeLine(advice.text) + "\n";
    out += "note " + escapeLine(advice.note) + "\n";
    return out;
}

std::optional<Advice> readAdvice(std::string_view text) {
    Advice advice;
    const std::string_view press = nextLine(text);
    if (press.starts_with("press ")) {
        std::string op;
        if (!unescapeLine(press.substr(6), op))
            return std::nullopt;
        advice.press = std::move(op);
    } else if (press != "none") {
        return std::nullopt;
    }
    const std::string_view solvable = nextLine(text);
    if (solvable != "solvable" && solvable != "unsolvable")
        return std::nullopt;
    advice.solvable = solvable == "solvable";
    // The declarators are evaluated in order, so typed is the third line and note the fourth.
    const std::string_view typed = nextLine(text), note = nextLine(text);
    if (!typed.starts_with("text ") || !note.starts_with("note ") || !text.empty())
        return std::nullopt;
    if (!unescapeLine(typed.substr(5), advice.text) || !unescapeLine(note.substr(5), advice.note))
        return std::nullopt;
    return advice;
}

} // namespace quince::play
