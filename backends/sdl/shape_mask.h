#pragma once
// Coverage masks of vector shapes (engine/shapes.h): how much of each pixel the shape fills,
// 0 to 255, by the non-zero rule, rasterised once per pixel size.
#include <cstdint>
#include <vector>

#include "engine/shapes.h"

namespace nb::sdl {

// `w` x `h` pixels, rows top to bottom; the unit square of the shape spans the whole mask.
std::vector<std::uint8_t> shapeCoverage(const VectorShape& shape, int w, int h);

}  // namespace nb::sdl
