#pragma once
// The game's icon, drawn from the engine's die sprite: for the window and for the desktop file.
#include "backends/sdl/png.h"

namespace nb::sdl {

// A `size` x `size` RGBA picture; transparent outside its rounded square. Needs no window.
Image8 renderIcon(int size);

}  // namespace nb::sdl
