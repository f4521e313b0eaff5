#pragma once

#include <SDL.h>

#include <vector>

namespace quince::sdl {

// Filled and stroked shapes with smooth edges, drawn with SDL_RenderGeometry.
// Every shape gets a one-pixel rim of vertices whose alpha is 0 around its
// solid part, which blends its edge into what lies below. The vertex buffers
// are kept between shapes so drawing a frame does not allocate.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    void fillRect(SDL_FRect rect, SDL_Color colour);
    void fillRoundedRect(SDL_FRect rect, float radius, SDL_Color colour);
    // A disc or ring fills the rectangle it is given (an ellipse if not square).
    void fillDisc(SDL_FRect rect, SDL_Color colour);
    void strokeRing(SDL_FRect rect, float thickness, SDL_Color colour);
    // A thick segment with round ends.
    void strokeLine(SDL_FPoint a, SDL_FPoint b, float thickness, SDL_Color colour);

private:
    // Adds a convex outline: `points` on the solid edge with their outward
    // normals; fills it from `centre` and feathers it outwards.
    void fillConvex(SDL_FPoint centre, SDL_Color colour);
    void flush();
    int addVertex(SDL_FPoint p, SDL_Color c);

    SDL_Renderer* renderer_;
    std::vector<SDL_FPoint> points_;
    std::vector<SDL_FPoint> normals_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace quince::sdl
