#pragma once
// What the browser backend draws over the game (focus ring, share sheet) uses the shared draw
// commands, so it goes through the same painter as the scene.
#include "backends/common/overlay.h"

namespace nb::web {

using backend::addCircle;
using backend::addRect;
using backend::addRing;
using backend::addText;
using backend::RefRect;

}  // namespace nb::web
