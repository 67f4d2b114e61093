#pragma once
// The game's icon, drawn from the engine's die sprite: for the window and for the desktop file.
#include <string>

#include "backends/sdl/png.h"

namespace nb::sdl {

enum class IconShape {
    Rounded,   // a rounded square, transparent around it (desktop, browser tab)
    Maskable,  // the whole square filled, the art inside the central circle of 80 % that
               // launchers may cut any shape from (web app manifests)
};

// A `size` x `size` RGBA picture. Needs no window.
Image8 renderIcon(int size, IconShape shape = IconShape::Rounded);

// The same drawing as an SVG document (the scalable icon).
std::string iconSvg();

}  // namespace nb::sdl
