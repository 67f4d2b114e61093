/*
 * Writes and reads 8-bit RGBA images through libpng's simplified API, reporting failure as false
 * plus a message that names the path once a file is involved.
 */
#include "backends/sdl/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace nb::sdl {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool writePng(const std::string& path, const Image8& img, std::string& error) {
    // The buffer must match the size exactly: 2 by 3 pixels need 24 bytes. Widening w first keeps
    // the product out of int arithmetic.
    if (img.w <= 0 || img.h <= 0 || img.rgba.size() != std::size_t(img.w) * img.h * 4) {
        error = "empty image";
        return false;
    }
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    p.width = png_uint_32(img.w);
    p.height = png_uint_32(img.h);
    p.format = PNG_FORMAT_RGBA;
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // A row stride of 0 tells libpng the rows are tightly packed.
    if (!png_image_write_to_stdio(&p, f.get(), 0, img.rgba.data(), 0, nullptr)) {
        error = path + ": " + p.message;
        return false;
    }
    // Buffered bytes may fail only when flushed, and FileCloser ignores what fclose returns.
    if (std::fflush(f.get()) != 0 || std::ferror(f.get())) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image8& img, std::string& error) {
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&p, path.c_str())) {
        error = path + ": " + p.message;
        return false;
    }
    // Set after the header is read, this makes libpng convert to RGBA; PNG_IMAGE_SIZE below
    // depends on it.
    p.format = PNG_FORMAT_RGBA;
    img.w = int(p.width);
    img.h = int(p.height);
    img.rgba.assign(PNG_IMAGE_SIZE(p), 0);
    if (!png_image_finish_read(&p, nullptr, img.rgba.data(), 0, nullptr)) {
        error = path + ": " + p.message;
        png_image_free(&p);
        return false;
    }
    return true;
}

}  // namespace nb::sdl
