// numblaze-icon: writes the game's icon (the engine's die sprite on the game's blue) as a PNG,
// for the desktop file and the browser build's manifest.
// Usage: numblaze-icon [--maskable] FILE.png [SIZE], or numblaze-icon FILE.svg
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "backends/sdl/icon.h"

int main(int argc, char** argv) {
    const char* self = argv[0];
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    if (maskable) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s [--maskable] FILE.png [SIZE] | FILE.svg\n", self);
        return 2;
    }
    const std::string file = argv[1];
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        std::ofstream out(file, std::ios::binary);
        out << nb::sdl::iconSvg();
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", self, file.c_str());
            return 1;
        }
        return 0;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: SIZE must be from 16 to 1024\n", self);
        return 2;
    }
    const nb::sdl::Image8 icon =
        nb::sdl::renderIcon(size, maskable ? nb::sdl::IconShape::Maskable : nb::sdl::IconShape::Rounded);
    std::string error;
    if (icon.rgba.empty() || !nb::sdl::writePng(argv[1], icon, error)) {
        std::fprintf(stderr, "%s: %s\n", self, error.empty() ? "cannot draw the icon" : error.c_str());
        return 1;
    }
    return 0;
}
