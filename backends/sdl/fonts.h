#pragma once
// The shipped font (DejaVu Sans Book and Bold), read from the data folder (data_dir.h) and
// mapped into memory once, on first use.
#include <cstddef>
#include <string>

namespace nb::sdl {

struct FontData {
    const unsigned char* data = nullptr;  // null when the file cannot be read
    std::size_t size = 0;
    std::string error;                    // then: which file, and why
};

const FontData& fontRegular();
const FontData& fontBold();

// Maps `path` read-only; on failure `data` is null and `error` names the file.
FontData mapFontFile(const std::string& path);

}  // namespace nb::sdl
