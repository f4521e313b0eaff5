/*
 * Turns shapes into plain pixel rows and blended edge pixels on an SDL renderer. A curved or
 * slanted shape hands fill a function that gives its horizontal stretches at one height; fill
 * calls it at four heights per row, coverRow sorts the edge pixels by how much is covered, and
 * flush draws what has gathered. The gathering buffers are shared by all shapes and hold no
 * colour, so each shape has to be flushed with its own colour before the next one adds to them.
 * fillRect goes straight to the renderer instead.
 */
#include "frontend/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

namespace quince::sdl {
namespace {

// Heights sampled in each pixel row. The header's declaration of coverRow spells this number out
// as 4, so the two must change together.
constexpr int samples = 4;

// The stretch of an ellipse at height y, if any.
void ellipseAt(float cx, float cy, float rx, float ry, float y, Painter::Spans& out) {
    const float dy = y - cy;
    if (rx <= 0 || ry <= 0 || std::abs(dy) >= ry)
        return;
    const float half = rx * std::sqrt(1 - (dy * dy) / (ry * ry));
    out.add(cx - half, cx + half);
}

// How much of the pixel column [x, x + 1) the stretches cover.
float overlap(float x, const Painter::Spans& s) {
    float covered = 0;
    for (int i = 0; i < s.count; ++i)
        covered += std::max(0.0f, std::min(x + 1, s.right[i]) - std::max(x, s.left[i]));
    return covered;
}

} // namespace

void Painter::fillRect(SDL_FRect rect, SDL_Color colour) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::fillRects(std::span<const SDL_Rect> rects, SDL_Color colour) {
    for (const SDL_Rect& r : rects)
        if (r.w > 0 && r.h > 0)
            solid_.push_back(r);
    flush(colour);
}

void Painter::coverRow(int row, float from, float to, const std::array<Spans, samples>& at) {
    // Bounds that are already whole pass through floor and ceil unchanged, which lets fill stop
    // exactly where its solid run begins.
    for (int x = static_cast<int>(std::floor(from)); x < static_cast<int>(std::ceil(to)); ++x) {
        float covered = 0;
        for (const auto& s : at)
            covered += overlap(static_cast<float>(x), s);
        // Rounds the share to the nearest of 32 levels. A pixel covered fully at two heights and
        // half at a third sums to 2.5, so 2.5 / 4 * 32 gives level 20. Sums under 0.0625 round to
        // level 0 and draw nothing; from 3.9375 up the pixel counts as solid.
        const int level = static_cast<int>(covered / samples * levels + 0.5f);
        if (level >= levels)
            solid_.push_back({x, row, 1, 1});
        else if (level > 0)
            edge_[level].push_back({x, row});
    }
}

template <class Shape>
void Painter::fill(float top, float bottom, SDL_Color colour, Shape&& spansAt) {
    for (int row = static_cast<int>(std::floor(top)); row < static_cast<int>(std::ceil(bottom));
         ++row) {
        // Emptied for every row, because the shape functions only add stretches and leave a height
        // they miss untouched.
        std::array<Spans, samples> at{};
        // The heights lie at 0.125, 0.375, 0.625 and 0.875 of the row, the middles of four equal
        // strips.
        for (int k = 0; k < samples; ++k)
            spansAt(static_cast<float>(row) + (static_cast<float>(k) + 0.5f) / samples, at[k]);
        // Stretch i can be compared between heights only when all four have the same number of
        // them.
        const bool same = std::all_of(at.begin(), at.end(),
                                      [&](const Spans& s) { return s.count == at[0].count; });
        if (!same || at[0].count == 0) {
            // The first or last rows of a shape, or of a hole: pixel by pixel.
            float from = 1e9f, to = -1e9f;
            for (const auto& s : at) {
                for (int i = 0; i < s.count; ++i) {
                    from = std::min(from, s.left[i]);
                    to = std::max(to, s.right[i]);
                }
            }
            // Stays false when no height met the shape, since from and to still hold their
            // starting values.
            if (from < to)
                coverRow(row, from, to, at);
            continue;
        }
        for (int i = 0; i < at[0].count; ++i) {
            float leftMin = 1e9f, leftMax = -1e9f, rightMin = 1e9f, rightMax = -1e9f;
            for (const auto& s : at) {
                leftMin = std::min(leftMin, s.left[i]);
                leftMax = std::max(leftMax, s.left[i]);
                rightMin = std::min(rightMin, s.right[i]);
                rightMax = std::max(rightMax, s.right[i]);
            }
            // Only columns inside the stretch at all four heights are solid. With left ends from
            // 2.3 to 2.9 and right ends from 7.2 to 7.8, columns 3 to 6 become one plain run, and
            // columns 2 and 7 go through coverRow.
            const float solidFrom = std::ceil(leftMax), solidTo = std::floor(rightMin);
            if (solidFrom < solidTo) {
                coverRow(row, leftMin, solidFrom, at);
                solid_.push_back(
                    {static_cast<int>(solidFrom), row, static_cast<int>(solidTo - solidFrom), 1});
                coverRow(row, solidTo, rightMax, at);
            } else {
                coverRow(row, leftMin, rightMax, at);
            }
        }
    }
    flush(colour);
}

void Painter::flush(SDL_Color colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_SetRenderDrawBlendMode(renderer_,
                               colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL fills wide rows with streaming stores, which run several times slower
    // when a row does not begin on a cache line: give each wide fill a middle
    // that begins and ends on a 16-pixel boundary, and fill its ends apart.
    aligned_.clear();
    for (const SDL_Rect& r : solid_) {
        // The start rounds up and the end rounds down to a multiple of 16. A row at x 5, 60 wide,
        // is cut into 5 to 16, 16 to 64 and 64 to 65. With under 32 pixels between the boundaries
        // it stays whole.
        const int from = (r.x + 15) / 16 * 16, to = (r.x + r.w) / 16 * 16;
        if (to - from < 32) {
            aligned_.push_back(r);
            continue;
        }
        if (from > r.x)
            aligned_.push_back({r.x, r.y, from - r.x, r.h});
        aligned_.push_back({from, r.y, to - from, r.h});
        if (r.x + r.w > to)
            aligned_.push_back({to, r.y, r.x + r.w - to, r.h});
    }
    if (!aligned_.empty())
        SDL_RenderFillRects(renderer_, aligned_.data(), static_cast<int>(aligned_.size()));
    solid_.clear();
    // This mode is still set on return, and fillRoundedRect draws its side columns with it.
    SDL_SetRenderDrawBlendMode(renderer_, writesAlpha_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Level 0 is never stored and full cover went to solid_, so the lists in use are 1 to 31.
    // Grouping by level needs one colour change and one draw call per list.
    for (int level = 1; level < levels; ++level) {
        auto& points = edge_[level];
        if (points.empty())
            continue;
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b,
                               static_cast<Uint8>(colour.a * level / levels));
        SDL_RenderDrawPoints(renderer_, points.data(), static_cast<int>(points.size()));
        points.clear();
    }
}

void Painter::fillRoundedRect(SDL_FRect r, float radius, SDL_Color colour) {
    // A radius above half the shorter side would make opposite corners overlap.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    const auto spans = [&](float y, Spans& out) {
        // When the rectangle starts or ends inside a pixel row, some heights fall outside it, and
        // that row comes out fainter.
        if (y < r.y || y >= r.y + r.h)
            return;
        // Inside a corner's height the side moves in along the quarter circle.
        const float d = std::max({0.0f, r.y + radius - y, y - (r.y + r.h - radius)});
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - d * d));
        out.add(r.x + inset, r.x + r.w - inset);
    };
    // Between the corners every row is the same: one block, and a faint column
    // on each side where the edge falls inside a pixel.
    const float blockTop = std::ceil(r.y + radius), blockBottom = std::floor(r.y + r.h - radius);
    if (blockBottom <= blockTop) {
        fill(r.y, r.y + r.h, colour, spans);
        return;
    }
    // The three parts meet at whole rows, so none of them draws a row of another.
    fill(r.y, blockTop, colour, spans);
    const int top = static_cast<int>(blockTop), height = static_cast<int>(blockBottom - blockTop);
    const float left = std::ceil(r.x), right = std::floor(r.x + r.w);
    solid_.push_back({static_cast<int>(left), top, static_cast<int>(right - left), height});
    flush(colour);
    // Must come after the flush above, whose edge blend mode it uses. A left edge at 10.25 gives
    // column 10 a cover of 0.75; an edge on a whole pixel gives 0 and draws nothing.
    const auto side = [&](float column, float covered) {
        if (covered <= 0)
            return;
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b,
                               static_cast<Uint8>(static_cast<float>(colour.a) * covered));
        const SDL_Rect line{static_cast<int>(column), top, 1, height};
        SDL_RenderFillRect(renderer_, &line);
    };
    side(left - 1, left - r.x);
    side(right, r.x + r.w - right);
    fill(blockBottom, r.y + r.h, colour, spans);
}

void Painter::fillDisc(SDL_FRect r, SDL_Color colour) {
    fill(r.y, r.y + r.h, colour, [&](float y, Spans& out) {
        ellipseAt(r.x + r.w / 2, r.y + r.h / 2, r.w / 2, r.h / 2, y, out);
    });
}

void Painter::strokeRing(SDL_FRect r, float thickness, SDL_Color colour) {
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, rx = r.w / 2, ry = r.h / 2;
    // Keeps the hole's radii from going negative. At the limit a radius is 0, ellipseAt finds no
    // hole, and the ring becomes a full disc.
    thickness = std::min({thickness, rx, ry});
    fill(r.y, r.y + r.h, colour, [&](float y, Spans& out) {
        Spans outer, hole;
        ellipseAt(cx, cy, rx, ry, y, outer);
        ellipseAt(cx, cy, rx - thickness, ry - thickness, y, hole);
        if (outer.count == 0)
            return;
        if (hole.count == 0) {
            out = outer;
            return;
        }
        // The parts left and right of the hole: an outer stretch of 0 to 20 with a hole of 4 to 16
        // gives 0 to 4 and 16 to 20.
        out.add(outer.left[0], hole.left[0]);
        out.add(hole.right[0], outer.right[0]);
    });
}

namespace {

// Where a round-ended segment lies along the line at height y: from the leftmost
// to the rightmost of its two end discs and its body, for the shape is convex.
struct Stroke {
    SDL_FPoint a, b;
    float h;
    std::array<SDL_FPoint, 4> body;

    Stroke(SDL_FPoint a, SDL_FPoint b, float thickness) : a(a), b(b), h(thickness / 2) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // The offset from the middle line to the long sides, at right angles to it and h long.
        // From (0, 0) to (3, 4) with thickness 10 it is (-4, 3). When both ends coincide it is
        // zero, and the end discs alone make a dot.
        const float nx = length > 0 ? -dy / length * h : 0, ny = length > 0 ? dx / length * h : 0;
        // The corners go round the outline in order, as at() joins each one to the next.
        body = {{{a.x + nx, a.y + ny},
                 {b.x + nx, b.y + ny},
                 {b.x - nx, b.y - ny},
                 {a.x - nx, a.y - ny}}};
    }
    float top() const { return std::min(a.y, b.y) - h; }
    float bottom() const { return std::max(a.y, b.y) + h; }

    // The stretch at height y; false when the line misses the stroke.
    bool at(float y, float& left, float& right) const {
        left = 1e9f;
        right = -1e9f;
        Painter::Spans parts;
        ellipseAt(a.x, a.y, h, h, y, parts);
        ellipseAt(b.x, b.y, h, h, y, parts);
        for (int i = 0; i < parts.count; ++i) {
            left = std::min(left, parts.left[i]);
            right = std::max(right, parts.right[i]);
        }
        for (int i = 0; i < 4; ++i) {
            const SDL_FPoint& p = body[i];
            const SDL_FPoint& q = body[(i + 1) % 4];
            // True only when the side's ends lie on different sides of the line, so level sides
            // are skipped and q.y - p.y is never zero.
            if ((p.y <= y) != (q.y <= y)) {
                const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return left < right;
    }
};

} // namespace

void Painter::strokeLine(SDL_FPoint a, SDL_FPoint b, float thickness, SDL_Color colour) {
    const Stroke stroke(a, b, thickness);
    fill(stroke.top(), stroke.bottom(), colour, [&](float y, Spans& out) {
        float left = 0, right = 0;
        if (stroke.at(y, left, right))
            out.add(left, right);
    });
}

void Painter::strokeCross(SDL_FRect r, float thickness, SDL_Color colour) {
    const float h = thickness / 2;
    const Stroke down({r.x + h, r.y + h}, {r.x + r.w - h, r.y + r.h - h}, thickness);
    const Stroke up({r.x + r.w - h, r.y + h}, {r.x + h, r.y + r.h - h}, thickness);
    fill(r.y, r.y + r.h, colour, [&](float y, Spans& out) {
        float l1 = 0, r1 = 0, l2 = 0, r2 = 0;
        const bool first = down.at(y, l1, r1), second = up.at(y, l2, r2);
        // Arms that touch become one stretch, since overlap would otherwise count their common
        // part twice.
        if (first && second && l2 <= r1 && l1 <= r2) {
            out.add(std::min(l1, l2), std::max(r1, r2)); // the arms meet
        } else {
            // Below the crossing the arms change places. Adding the left one first keeps stretch 0
            // the left arm at every height, as fill needs when it compares them.
            if (first && second && l2 < l1) {
                std::swap(l1, l2);
                std::swap(r1, r2);
            }
            if (first)
                out.add(l1, r1);
            if (second)
                out.add(l2, r2);
        }
    });
}

} // namespace quince::sdl
