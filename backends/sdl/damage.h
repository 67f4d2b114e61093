#pragma once
// What changed between two frames' draw lists, so that a renderer whose picture stays in place
// between presents (SDL's software one) repaints and sends only that part.
#include <functional>
#include <optional>

#include "engine/draw_list.h"

namespace nb::sdl {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    void add(const PixelRect& o);
};

bool sameCommand(const DrawCmd& a, const DrawCmd& b);
bool sameList(const DrawList& a, const DrawList& b);

using Bounds = std::function<PixelRect(const DrawCmd&)>;
// Everything a command of either list may have touched, from the first command that differs to
// the last one that does (equal runs at both ends are left out). Nothing when the lists match.
std::optional<PixelRect> damage(const DrawList& before, const DrawList& after, const Bounds& bounds);

}  // namespace nb::sdl
