#pragma once

#include "play/search.hpp"

#include <optional>
#include <string_view>

namespace quince::web {

// The page's searches, in a Web Worker that runs this same module: the page
// has one thread, and a search in it would freeze its frames. The worker has
// nothing but the request's text, so it rebuilds the position from it; a
// search that must end is ended with its worker, which the page makes anew.
// Should the worker fail (no workers in this browser, the module not there),
// the search runs where it was asked, as a last resort, rather than never.
class WorkerRunner final : public play::SearchRunner {
public:
    // A search still running when the session lets its runner go is ended.
    ~WorkerRunner() override { cancel(); }
    void start(const play::SearchRequest& request, play::SearchBody body) override;
    std::optional<Advice> take() override;
    void cancel() override;
    bool busy() const override { return current_ != 0; }
    bool needsPosition() const override { return true; }

    // From the page: the worker's answer to search `id`, or its failure.
    void answered(int id, std::string_view text);
    void failed(int id);

private:
    int current_ = 0; // 0: none
    int next_ = 0;
    std::optional<Advice> answer_;
    play::SearchBody fallback_;
    bool failed_ = false;
};

} // namespace quince::web
