#include "play/focus_ring.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quince::play {
namespace {

Point centre(const DisplayObject& b) {
    const Rect r = b.bounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

std::vector<const DisplayObject*> FocusRing::reachable(const Scene& scene) {
    std::vector<const DisplayObject*> stops;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (!e.visible())
            return;
        if (e.kind() == ElementKind::Input ||
            (e.kind() == ElementKind::Button && !static_cast<const Button&>(e).operation().empty()))
            stops.push_back(&e);
    });
    // A small tolerance keeps one row together when tops differ by a unit or two.
    constexpr float rowTolerance = 8;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const DisplayObject* a, const DisplayObject* b) {
                         const Rect ra = a->bounds(), rb = b->bounds();
                         if (std::abs(ra.y - rb.y) > rowTolerance)
                             return ra.y < rb.y;
                         return ra.x < rb.x;
                     });
    return stops;
}

void FocusRing::putAway() {
    keyboard_ = false;
    ringed_ = nullptr;
}

void FocusRing::move(const Scene& scene, Key direction, bool backwards) {
    keyboard_ = true;
    const auto stops = reachable(scene);
    if (stops.empty()) {
        ringed_ = nullptr;
        return;
    }
    const auto at = std::find(stops.begin(), stops.end(), ringed_);
    if (at == stops.end()) {
        // The first key only shows where the ring starts.
        ringed_ = backwards ? stops.back() : stops.front();
        return;
    }
    if (direction == Key::Tab) {
        const auto index = static_cast<std::size_t>(at - stops.begin());
        const std::size_t n = stops.size();
        ringed_ = stops[backwards ? (index + n - 1) % n : (index + 1) % n];
        return;
    }
    // The nearest stop that way, straying sideways counting double, so that
    // the ring follows a row or a column rather than jumping across the board.
    const Point from = centre(*ringed_);
    const DisplayObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const DisplayObject* b : stops) {
        if (b == ringed_)
            continue;
        const Point to = centre(*b);
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float along = direction == Key::Left    ? -dx
                            : direction == Key::Right ? dx
                            : direction == Key::Up    ? -dy
                                                      : dy;
        const float across = direction == Key::Left || direction == Key::Right ? dy : dx;
        if (along < 1)
            continue;
        const float score = along + 2 * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best)
        ringed_ = best;
}

void FocusRing::follow(const Scene& scene, const DisplayObject* typing) {
    if (!keyboard_)
        return;
    if (ringed_ && ringed_->visible()) {
        ringAt_ = centre(*ringed_);
        return;
    }
    // When the ringed button went out of sight (the rules swapped for the
    // board) the ring moves to what is nearest, which is most often the
    // button that swaps them back, never off to a far corner such as the way
    // out. On a new screen it starts on the text field, so that Enter sends
    // what is typed, else on the first stop.
    const auto stops = reachable(scene);
    if (ringed_) {
        const auto nearest = std::min_element(
            stops.begin(), stops.end(), [&](const DisplayObject* a, const DisplayObject* b) {
                return distance(centre(*a), ringAt_) < distance(centre(*b), ringAt_);
            });
        ringed_ = nearest == stops.end() ? nullptr : *nearest;
    } else if (typing) {
        ringed_ = typing;
    } else {
        ringed_ = stops.empty() ? nullptr : stops.front();
    }
    if (ringed_)
        ringAt_ = centre(*ringed_);
}

} // namespace quince::play
