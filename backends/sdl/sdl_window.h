#pragma once
// The game's window and renderer: portrait, resizable, high-DPI aware; a hardware renderer
// with vsync, else the software one.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/viewport.h"

namespace nb::sdl {

struct WindowOptions {
    std::string title = "Numblaze";
    int width = 450;
    int height = 800;
    bool software = false;  // skip the hardware renderer (screenshots, tests)
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem. False with a message in `error`.
    bool open(const WindowOptions& options, std::string& error);
    void close();
    // The window opens hidden; this maps it.
    void show();
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // SDL's software renderer: the picture stays in place between presents.
    bool software() const { return software_; }
    // The present waits for the display's refresh.
    bool vsync() const { return vsync_; }
    const char* rendererName() const { return rendererName_.c_str(); }

    // Re-reads the window and output sizes; true when they changed.
    bool updateViewport();
    const Viewport& viewport() const { return view_; }
    // Seconds per display refresh (1/60 when the display does not say).
    double refreshPeriod() const;

    // The last rendered frame as RGBA rows, top to bottom.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    std::string rendererName_;
    Viewport view_;
};

}  // namespace nb::sdl
