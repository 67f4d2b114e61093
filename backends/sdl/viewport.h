#pragma once
// The letterbox: where the 720 x 1280 reference space sits in the renderer's pixels, and how
// window coordinates (points, which differ from pixels on high-DPI screens) map back into it.
#include "platform/types.h"

namespace nb::sdl {

struct Viewport {
    float scale = 1;             // output pixels per reference unit
    float offsetX = 0, offsetY = 0;  // output pixels of the reference origin
    int outputW = 720, outputH = 1280;
    int windowW = 720, windowH = 1280;  // the window in points

    // Fits the reference space into the output, centred, keeping its aspect.
    static Viewport fit(int outputW, int outputH, int windowW, int windowH);

    float px(float refX) const { return offsetX + refX * scale; }
    float py(float refY) const { return offsetY + refY * scale; }
    // A window point (mouse, in points) in reference units.
    Vec2 windowToRef(float wx, float wy) const;
    // Normalised touch coordinates (0..1 of the window) in reference units.
    Vec2 touchToRef(float nx, float ny) const;
    // Reference units to a window point (for tools that drive the window from outside).
    Vec2 refToWindow(Vec2 ref) const;
    bool contains(Vec2 ref) const;
};

}  // namespace nb::sdl
