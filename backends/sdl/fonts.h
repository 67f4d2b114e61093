#pragma once
// The shipped font (DejaVu Sans Book and Bold, assets/fonts), built into the executable so the
// game finds it wherever it is started from.
#include <cstddef>

namespace nb::sdl {

struct FontData {
    const unsigned char* data;
    std::size_t size;
};

FontData fontRegular();
FontData fontBold();

}  // namespace nb::sdl
