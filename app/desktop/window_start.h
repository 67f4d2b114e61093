#pragma once
// SDL's video started and the game's window open, or a message on standard error saying why
// not; and all of it closed again.
#include "app/desktop/settings.h"
#include "backends/sdl/sdl_window.h"

namespace nb::desktop {

enum class Screen {
    Display,    // a window the player sees: refused when there is no display to show it on
    Offscreen,  // a picture only (--screenshot)
};

// The window sized as the settings say; `software`: SDL's software renderer.
bool openGameWindow(const Settings& settings, Screen screen, bool software, sdl::SdlWindow& window);
// Unloads the font library, closes the window and stops SDL.
void closeGameWindow(sdl::SdlWindow& window);

}  // namespace nb::desktop
