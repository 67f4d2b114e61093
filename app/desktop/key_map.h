#pragma once
// The desktop's keys: what each does in the game, the share sheet and the notices.
#include <SDL.h>

#include "app/desktop/session.h"

namespace nb::desktop {

void pressKey(Session& session, const SDL_KeyboardEvent& key);

}  // namespace nb::desktop
