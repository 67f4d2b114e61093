#pragma once
// Why the game cannot start, said where the player looks: on standard error, and in a message
// box as well when no terminal shows standard error (the game was started from the desktop's
// launcher, whose output nobody reads).
#include <string>

namespace nb::desktop {

// `lines`: one or more lines, without the "numblaze: " each gets on standard error.
// `inWindow`: the game meant to open a window (not --screenshot), so a box is in place.
void reportStartFailure(const std::string& lines, bool inWindow);

}  // namespace nb::desktop
