#include "app/desktop/window_start.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "backends/sdl/ttf.h"

namespace nb::desktop {

bool openGameWindow(const Settings& settings, bool software, sdl::SdlWindow& window) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "numblaze: cannot start SDL: %s\n", SDL_GetError());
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
