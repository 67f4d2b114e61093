#pragma once
// What changed between two frames' draw lists, so that a backend whose picture stays in place
// between presents (SDL's software renderer, a canvas) repaints and sends only that part.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/draw_list.h"

namespace nb {

// Output pixels; x1 and y1 are exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    // Grows to take in `o` (an empty one changes nothing).
    void add(const PixelRect& o);
    PixelRect intersection(const PixelRect& o) const;
    bool overlaps(const PixelRect& o) const { return !intersection(o).empty(); }
    bool contains(const PixelRect& o) const {
        return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    bool operator==(const PixelRect&) const = default;
};

bool sameCommand(const DrawCmd& a, const DrawCmd& b);
bool sameList(const DrawList& a, const DrawList& b);

// Where a command can put pixels.
using Bounds = std::function<PixelRect(const DrawCmd&)>;

// Everything a command of either list may have touched, as one rectangle. Nothing when the
// lists match.
std::optional<PixelRect> damage(const DrawList& before, const DrawList& after, const Bounds& bounds);

// The same as at most `maxRects` rectangles, none empty and none overlapping another: what
// changed in separate places (the time bar and a die) stays separate, and what lies close
// together is joined when that repaints few extra pixels. Empty when the lists match.
std::vector<PixelRect> damageRegions(std::span<const DrawCmd> before, std::span<const DrawCmd> after,
                                     const Bounds& bounds, std::size_t maxRects = 4);

// Joins rectangles into at most `maxRects` that do not overlap and cover them all, joining first
// the pairs whose joint rectangle adds the fewest pixels.
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, std::size_t maxRects);

}  // namespace nb
