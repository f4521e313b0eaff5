/*
 * Hands each search to the page under a fresh number and holds its answer until take() collects
 * it. If the worker fails or its text cannot be read, take() runs the stored body itself.
 */
#include "frontend/web/worker_runner.hpp"

#include "frontend/web/bridge.hpp"

#include <utility>

namespace quince::web {

void WorkerRunner::start(const play::SearchRequest& request, play::SearchBody body) {
    cancel();
    // Counting from 1 keeps 0 for no search, and a late answer to an older number is dropped.
    current_ = ++next_;
    fallback_ = std::move(body);
    quince_search_post(current_, play::writeRequest(request).c_str());
}

std::optional<Advice> WorkerRunner::take() {
    if (current_ == 0)
        return std::nullopt;
    if (failed_) {
        failed_ = false;
        answer_ = fallback_();
    }
    if (!answer_)
        return std::nullopt;
    current_ = 0;
    fallback_ = nullptr;
    return std::exchange(answer_, std::nullopt);
}

void WorkerRunner::cancel() {
    // A search already answered or failed has nothing left to stop.
    if (current_ != 0 && !answer_ && !failed_)
        quince_search_stop();
    current_ = 0;
    answer_.reset();
    failed_ = false;
    fallback_ = nullptr;
}

void WorkerRunner::answered(int id, std::string_view text) {
    if (id != current_)
        return; // a search dropped before its answer could be stopped
    answer_ = play::readAdvice(text);
    if (!answer_)
        failed_ = true;
}

void WorkerRunner::failed(int id) {
    if (id == current_)
        failed_ = true;
}

} // namespace quince::web
