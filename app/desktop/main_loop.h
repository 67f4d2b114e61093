#pragma once
// The game in its window until the player quits: events, frames paced by FramePacer, and
// frames shown only when they change.
#include "app/desktop/session.h"

namespace nb::desktop {

int runWindow(Session& session);

}  // namespace nb::desktop
