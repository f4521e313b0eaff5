#pragma once

#include <SDL.h>

#include <array>
#include <span>
#include <vector>

namespace quince::sdl {

// Filled and stroked shapes with smooth edges.
//
// A shape is drawn row by row: each output pixel row is sampled at four heights,
// where the shape's horizontal extent is known exactly; pixels that every sample
// covers are filled as plain rows, and the few pixels at the edge are blended with
// the share of them that the shape covers. The software renderer (what a machine
// without a GPU draws with) fills plain rows some thirty times faster than it
// blends, and spends about a microsecond on every triangle whatever its size, so
// this is an order of magnitude quicker there than triangles with a faded rim,
// and the same on a GPU. Buffers are kept between shapes: a frame does not allocate.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    void fillRect(SDL_FRect rect, SDL_Color colour);
    // Whole-pixel rectangles, the empty ones left out.
    void fillRects(std::span<const SDL_Rect> rects, SDL_Color colour);
    void fillRoundedRect(SDL_FRect rect, float radius, SDL_Color colour);
    // A disc or ring fills the rectangle it is given (an ellipse if not square).
    void fillDisc(SDL_FRect rect, SDL_Color colour);
    void strokeRing(SDL_FRect rect, float thickness, SDL_Color colour);
    // A thick segment with round ends.
    void strokeLine(SDL_FPoint a, SDL_FPoint b, float thickness, SDL_Color colour);
    // Both diagonals of the rectangle as round-ended strokes that end half a
    // stroke inside it, drawn as one shape, so that no pixel is drawn twice.
    void strokeCross(SDL_FRect rect, float thickness, SDL_Color colour);

    // Drawing into an empty picture of its own, a shape's edge pixels must hold
    // their share as alpha rather than blend it into nothing.
    void setWritesAlpha(bool writes) { writesAlpha_ = writes; }

    // Where a shape lies along one horizontal line: at most two stretches.
    struct Spans {
        int count = 0;
        std::array<float, 2> left{}, right{};
        void add(float l, float r) {
            if (r > l && count < 2) {
                left[count] = l;
                right[count] = r;
                ++count;
            }
        }
    };

private:
    template <class Shape> void fill(float top, float bottom, SDL_Color colour, Shape&& spansAt);
    void coverRow(int row, float from, float to, const std::array<Spans, 4>& samples);
    void flush(SDL_Color colour);

    static constexpr int levels = 32;

    SDL_Renderer* renderer_;
    bool writesAlpha_ = false;
    std::vector<SDL_Rect> solid_;
    std::vector<SDL_Rect> aligned_;
    std::array<std::vector<SDL_Point>, levels> edge_;
};

} // namespace quince::sdl
