#pragma once
// --screenshot FILE.png: the game run for a number of frames without a display (SDL's
// offscreen driver and the software renderer) and its last frame saved as a PNG.
#include "app/desktop/session.h"

namespace nb::desktop {

int runScreenshot(Session& session);

}  // namespace nb::desktop
