#pragma once

#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <algorithm>

namespace quince::play {

// Where the 720 x 1280 design lands in an output of pixels: scaled to fit,
// centred, the rest of the output left as bars. Pointer positions come back
// through the same numbers, so a tap lands where the button was drawn.
struct Viewport {
    float scale = 1, x = 0, y = 0;

    static Viewport fit(int outputWidth, int outputHeight) {
        Viewport v;
        const float w = static_cast<float>(std::max(outputWidth, 1));
        const float h = static_cast<float>(std::max(outputHeight, 1));
        v.scale = std::min(w / Scene::width, h / Scene::height);
        v.x = (w - Scene::width * v.scale) / 2;
        v.y = (h - Scene::height * v.scale) / 2;
        return v;
    }
    Rect toPixels(Rect r) const {
        return {x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale};
    }
    Point toDesign(Point pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
};

} // namespace quince::play
