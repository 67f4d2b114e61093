/*
 * Computes the letterbox once in fit(); the conversions then go through output pixels, undoing or
 * applying its offset and scale.
 */
#include "backends/sdl/viewport.h"

#include <algorithm>

#include "engine/draw_list.h"

namespace nb::sdl {

Viewport Viewport::fit(int outputW, int outputH, int windowW, int windowH) {
    Viewport v;
    // At least 1, so the conversions never divide by zero.
    v.outputW = std::max(outputW, 1);
    v.outputH = std::max(outputH, 1);
    v.windowW = std::max(windowW, 1);
    v.windowH = std::max(windowH, 1);
    // The tighter axis decides: 1080 x 2400 gives min(1.5, 1.875) = 1.5, leaving bars of (2400 -
    // 1920) / 2 = 240 pixels above and below.
    v.scale = std::min(v.outputW / kRefWidth, v.outputH / kRefHeight);
    v.offsetX = (v.outputW - kRefWidth * v.scale) / 2;
    v.offsetY = (v.outputH - kRefHeight * v.scale) / 2;
    return v;
}

Vec2 Viewport::windowToRef(float wx, float wy) const {
    const float sx = float(outputW) / windowW, sy = float(outputH) / windowH;
    return {(wx * sx - offsetX) / scale, (wy * sy - offsetY) / scale};
}

Vec2 Viewport::touchToRef(float nx, float ny) const {
    return {(nx * outputW - offsetX) / scale, (ny * outputH - offsetY) / scale};
}

Vec2 Viewport::refToWindow(Vec2 ref) const {
    const float sx = float(windowW) / outputW, sy = float(windowH) / outputH;
    return {px(ref.x) * sx, py(ref.y) * sy};
}

// The right and bottom edges are outside: x = 720 is already in the bar.
bool Viewport::contains(Vec2 ref) const {
    return ref.x >= 0 && ref.y >= 0 && ref.x < kRefWidth && ref.y < kRefHeight;
}

}  // namespace nb::sdl
