#include "backends/sdl/sdl_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace nb::sdl {

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

namespace {

// Whether a GL renderer would run on a graphics card. An X server without direct rendering
// (Xvfb, a remote display) only gets Mesa's CPU rasteriser, which starts slowly and weighs a
// lot; SDL's own software renderer is quicker there for a 2D game.
bool hardwareGlLikely(SDL_Window* window) {
    if (const char* sw = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && *sw != '0') return false;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return true;  // the player chose; let SDL follow it
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
    if (info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    int op = 0, ev = 0, err = 0;
    if (!XQueryExtension(d, "GLX", &op, &ev, &err)) return false;
    for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(d, ext, &op, &ev, &err)) return true;
    return false;
}

}  // namespace

bool SdlWindow::open(const WindowOptions& o, std::string& error) {
    // Hidden until the renderer is made: making a GL renderer may rebuild the window.
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (!o.software && hardwareGlLikely(window_))
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // Straight to the window system's shared memory, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        software_ = software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL's software renderer lists vsync among its flags but its present never waits.
        vsync_ = !software_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    updateViewport();
    return true;
}

void SdlWindow::show() {
    if (window_) SDL_ShowWindow(window_);
    updateViewport();
}

bool SdlWindow::updateViewport() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Viewport next = Viewport::fit(ow, oh, ww, wh);
    const bool changed = next.outputW != view_.outputW || next.outputH != view_.outputH ||
                         next.windowW != view_.windowW || next.windowH != view_.windowH;
    view_ = next;
    return changed;
}

double SdlWindow::refreshPeriod() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 20)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

bool SdlWindow::readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
    w = view_.outputW;
    h = view_.outputH;
    rgba.assign(std::size_t(w) * h * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}

}  // namespace nb::sdl
