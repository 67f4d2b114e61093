#include "app/desktop/window_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/sdl/ttf.h"

namespace nb::desktop {

namespace {

// SDL falls back on drivers that show nothing when no display answers; a window there would
// run unseen for ever. Asked for by name in SDL_VIDEODRIVER, they are what was wanted.
bool showsNothing(const char* driver) {
    if (!driver) return true;
    const std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || d != asked;
}

}  // namespace

bool openGameWindow(const Settings& settings, Screen screen, bool software, sdl::SdlWindow& window) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "numblaze: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    if (screen == Screen::Display && showsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr,
                     "numblaze: no display to show the game on (DISPLAY and WAYLAND_DISPLAY name none that "
                     "answers); start it in a desktop session, or draw a picture without one with "
                     "--screenshot FILE.png\n");
        SDL_Quit();
        return false;
    }
    sdl::WindowOptions wo;
    wo.width = settings.window.width;
    wo.height = settings.window.height;
    wo.software = software;
    std::string error;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "numblaze: %s\n", error.c_str());
        SDL_Quit();
        return false;
    }
    return true;
}

void closeGameWindow(sdl::SdlWindow& window) {
    sdl::ttf::unload();
    window.close();
    SDL_Quit();
}

}  // namespace nb::desktop
