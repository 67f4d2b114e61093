#pragma once
// RGBA PNG files (libpng): screenshots, the icon, and reading them back in tests.
#include <cstdint>
#include <string>
#include <vector>

namespace nb::sdl {

struct Image8 {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// False with a message in `error`.
bool writePng(const std::string& path, const Image8& image, std::string& error);
bool readPng(const std::string& path, Image8& image, std::string& error);

}  // namespace nb::sdl
