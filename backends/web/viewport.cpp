/*
 * Computes the letterbox, converts points between CSS pixels and reference units, and works out
 * the colour for the page around the stage. Both conversions rely on the non-zero sizes and scale
 * that fit() produces.
 */
#include "backends/web/viewport.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace nb::web {

Viewport Viewport::fit(float cssW, float cssH, float devicePixelRatio) {
    Viewport v;
    // NaN fails the comparison and infinity the finite test, so both become 1, as do sizes of 1 or
    // less.
    v.cssW = cssW > 1 && std::isfinite(cssW) ? cssW : 1;
    v.cssH = cssH > 1 && std::isfinite(cssH) ? cssH : 1;
    const float dpr = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    v.dpr = std::min(dpr, kMaxDpr);
    v.pixelW = std::max(1, int(std::lround(v.cssW * v.dpr)));
    v.pixelH = std::max(1, int(std::lround(v.cssH * v.dpr)));
    // The tighter axis decides. A 390 x 844 box at ratio 3 gives 1170 x 2532 pixels and scale
    // min(1.625, 1.978) = 1.625, so offsetX is 0 and offsetY is (2532 - 2080) / 2 = 226.
    v.scale = std::min(float(v.pixelW) / kRefWidth, float(v.pixelH) / kRefHeight);
    v.offsetX = (float(v.pixelW) - kRefWidth * v.scale) / 2;
    v.offsetY = (float(v.pixelH) - kRefHeight * v.scale) / 2;
    return v;
}

Vec2 Viewport::cssToRef(float x, float y) const {
    // CSS pixels to backing-store pixels first: the store is rounded, so the ratio is exact.
    const float px = x * float(pixelW) / cssW, py = y * float(pixelH) / cssH;
    return {(px - offsetX) / scale, (py - offsetY) / scale};
}

Vec2 Viewport::refToCss(Vec2 r) const {
    return {(offsetX + r.x * scale) * cssW / float(pixelW), (offsetY + r.y * scale) * cssH / float(pixelH)};
}

bool Viewport::contains(Vec2 r) const {
    return r.x >= 0 && r.y >= 0 && r.x <= kRefWidth && r.y <= kRefHeight;
}

Color stageEdgeColor(std::span<const DrawCmd> list, Color under) {
    Color c{under.r, under.g, under.b, 1};
    for (const DrawCmd& d : list) {
        const bool covers = d.kind == DrawCmd::Kind::Rect && d.x <= 0 && d.y <= 0 && d.x + d.w >= kRefWidth &&
                            d.y + d.h >= kRefHeight;
        if (!covers) continue;
        const float a = std::clamp(d.color.a, 0.0f, 1.0f);
        // Each covering rectangle blends over the result so far, so list order matters: black at
        // alpha 0.5 over 0.8 gives 0.4.
        c = {c.r + (d.color.r - c.r) * a, c.g + (d.color.g - c.g) * a, c.b + (d.color.b - c.b) * a, 1};
    }
    return c;
}

}  // namespace nb::web
