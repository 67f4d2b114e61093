#include "app/desktop/start_failure.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace nb::desktop {

void reportStartFailure(const std::string& lines, bool inWindow) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) std::fprintf(stderr, "numblaze: %s\n", line.c_str());
    std::fflush(stderr);
    if (!inWindow || isatty(STDERR_FILENO)) return;
    // Needs no SDL_Init; where no display answers it fails at once, and stderr has said it all.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Numblaze cannot start", lines.c_str(), nullptr);
}

}  // namespace nb::desktop
