#pragma once
// The game's icon, drawn from the engine's die sprite: for the window and for the desktop file.
#include <string>

#include "backends/sdl/png.h"

namespace nb::sdl {

// A `size` x `size` RGBA picture; transparent outside its rounded square. Needs no window.
Image8 renderIcon(int size);

// The same drawing as an SVG document (the scalable icon).
std::string iconSvg();

}  // namespace nb::sdl
