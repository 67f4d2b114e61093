#pragma once
// The letterbox on the page: the canvas fills its box, its backing store has one pixel per
// device pixel (sharp on high-DPI screens), and the 720 x 1280 reference space sits centred in
// it at the largest scale that fits.
#include <span>

#include "engine/draw_list.h"
#include "platform/types.h"

namespace nb::web {

struct Viewport {
    float cssW = 720, cssH = 1280;  // the canvas box in CSS pixels
    float dpr = 1;                  // device pixels per CSS pixel, as used
    int pixelW = 720, pixelH = 1280;  // the backing store
    float scale = 1;                // device pixels per reference unit
    float offsetX = 0, offsetY = 0;   // device pixels of the reference origin

    // Above this the backing store only grows memory, not sharpness a player can see.
    static constexpr float kMaxDpr = 3;
    static Viewport fit(float cssW, float cssH, float devicePixelRatio);

    // A pointer position in CSS pixels of the canvas box, in reference units.
    Vec2 cssToRef(float x, float y) const;
    // Reference units to CSS pixels of the canvas box (for tests driving the page).
    Vec2 refToCss(Vec2 ref) const;
    bool contains(Vec2 ref) const;
    bool operator==(const Viewport&) const = default;
};

// The colour a player sees at the stage's edges: the frame's rectangles that cover the whole
// stage (the scene's backdrop, a dimming panel over it) blended in order over `under`. The page
// around the stage takes it, so the margins are never bars of another colour.
Color stageEdgeColor(std::span<const DrawCmd> list, Color under);

}  // namespace nb::web
