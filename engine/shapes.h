#pragma once
// Icons drawn as filled outlines: closed contours in a unit square (0..1, y down), filled
// with the non-zero rule, so overlapping pieces make one smooth shape. Backends rasterise them
// anti-aliased (the desktop once per pixel size, the browser as a canvas path); both draw the
// same outline.
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace nb {

using Contour = std::vector<Vec2>;

struct VectorShape {
    std::vector<Contour> contours;  // every one turning the same way
};

// The shape of a sprite id ("heart", "check", "cross", "speaker", "speaker-off"), or null
// for sprites drawn from rectangles and circles.
const VectorShape* vectorShape(std::string_view id);

// A straight line from `a` to `b`, `width` wide with round ends, as a shape that fills the box
// at `origin` of `size` (all four in one space): the box may be any shape, the line keeps its
// width and round ends once the shape is stretched back over the box.
VectorShape lineShape(Vec2 a, Vec2 b, float width, Vec2 origin, Vec2 size);

}  // namespace nb
