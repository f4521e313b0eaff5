#include "frontend/sdl/painter.hpp"

#include <algorithm>
#include <cmath>

namespace quince::sdl {
namespace {

constexpr float pi = 3.14159265358979f;
constexpr float feather = 1.0f;

SDL_Color transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

// Enough segments that the polygon never shows its corners.
int segmentsFor(float radius) {
    return std::clamp(static_cast<int>(std::ceil(radius * 0.8f)), 12, 160);
}

} // namespace

int Painter::addVertex(SDL_FPoint p, SDL_Color c) {
    vertices_.push_back({p, c, {0, 0}});
    return static_cast<int>(vertices_.size()) - 1;
}

void Painter::flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::fillConvex(SDL_FPoint centre, SDL_Color colour) {
    const int n = static_cast<int>(points_.size());
    const int c = addVertex(centre, colour);
    const int solid = c + 1;
    for (const auto& p : points_)
        addVertex(p, colour);
    const int rim = solid + n;
    for (int i = 0; i < n; ++i) {
        const auto& p = points_[i];
        const auto& q = normals_[i];
        addVertex({p.x + q.x * feather, p.y + q.y * feather}, transparent(colour));
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        indices_.insert(indices_.end(), {c, solid + i, solid + j});
        indices_.insert(indices_.end(), {solid + i, rim + i, rim + j, solid + i, rim + j, solid + j});
    }
    points_.clear();
    normals_.clear();
    flush();
}

void Painter::fillRect(SDL_FRect rect, SDL_Color colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::fillRoundedRect(SDL_FRect rect, float radius, SDL_Color colour) {
    radius = std::min({radius, rect.w / 2, rect.h / 2});
    if (radius < 1) {
        fillRect(rect, colour);
        return;
    }
    const int steps = std::max(3, segmentsFor(radius) / 4);
    const SDL_FPoint corners[4] = {{rect.x + rect.w - radius, rect.y + rect.h - radius},
                                   {rect.x + radius, rect.y + rect.h - radius},
                                   {rect.x + radius, rect.y + radius},
                                   {rect.x + rect.w - radius, rect.y + radius}};
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s <= steps; ++s) {
            const float a = (static_cast<float>(k) + static_cast<float>(s) / steps) * pi / 2;
            const SDL_FPoint normal{std::cos(a), std::sin(a)};
            points_.push_back({corners[k].x + normal.x * radius, corners[k].y + normal.y * radius});
            normals_.push_back(normal);
        }
    }
    fillConvex({rect.x + rect.w / 2, rect.y + rect.h / 2}, colour);
}

void Painter::fillDisc(SDL_FRect rect, SDL_Color colour) {
    const float rx = rect.w / 2, ry = rect.h / 2;
    const SDL_FPoint centre{rect.x + rx, rect.y + ry};
    const int n = segmentsFor(std::max(rx, ry));
    for (int i = 0; i < n; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
        const SDL_FPoint normal{std::cos(a), std::sin(a)};
        points_.push_back({centre.x + normal.x * rx, centre.y + normal.y * ry});
        normals_.push_back(normal);
    }
    fillConvex(centre, colour);
}

void Painter::strokeRing(SDL_FRect rect, float thickness, SDL_Color colour) {
    const float rx = rect.w / 2, ry = rect.h / 2;
    thickness = std::min({thickness, rx, ry});
    const SDL_FPoint centre{rect.x + rx, rect.y + ry};
    const int n = segmentsFor(std::max(rx, ry));
    // Four circles of vertices: outer rim, outer edge, inner edge, inner rim.
    const float radii[4] = {feather, 0, -thickness, -thickness - feather};
    for (int i = 0; i < n; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n);
        const float cx = std::cos(a), cy = std::sin(a);
        for (int r = 0; r < 4; ++r) {
            addVertex({centre.x + cx * (rx + radii[r]), centre.y + cy * (ry + radii[r])},
                      r == 0 || r == 3 ? transparent(colour) : colour);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        for (int r = 0; r < 3; ++r) {
            const int a = 4 * i + r, b = 4 * i + r + 1, c = 4 * j + r, d = 4 * j + r + 1;
            indices_.insert(indices_.end(), {a, b, d, a, d, c});
        }
    }
    flush();
}

void Painter::strokeLine(SDL_FPoint a, SDL_FPoint b, float thickness, SDL_Color colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    const float h = thickness / 2;
    if (length < 0.01f) {
        fillDisc({a.x - h, a.y - h, thickness, thickness}, colour);
        return;
    }
    // A stadium: two half circles joined by the sides of the segment.
    const float ux = dx / length, uy = dy / length;
    const float base = std::atan2(uy, ux) + pi / 2;
    const int steps = std::max(6, segmentsFor(h) / 2);
    for (int end = 0; end < 2; ++end) {
        const SDL_FPoint c = end == 0 ? b : a;
        for (int s = 0; s <= steps; ++s) {
            const float t = base - pi + pi * static_cast<float>(s) / steps + (end == 0 ? 0 : pi);
            const SDL_FPoint normal{std::cos(t), std::sin(t)};
            points_.push_back({c.x + normal.x * h, c.y + normal.y * h});
            normals_.push_back(normal);
        }
    }
    fillConvex({(a.x + b.x) / 2, (a.y + b.y) / 2}, colour);
}

} // namespace quince::sdl
