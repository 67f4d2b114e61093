#pragma once
// Carries out a RepaintPlan (backends/common/layered_repaint.h) on SDL's software renderer,
// whose picture is the window's own surface: the base is painted there, kept in a surface of
// the same format, and the screen composed from it. A plain translucent rectangle lying over
// the whole of a part (the fade-in panel) is composed in one pass, base and colour blended to
// the very pixels the renderer's own blend would give.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "backends/common/layered_repaint.h"
#include "backends/sdl/sdl_painter.h"

namespace nb::sdl {

// out = base * (255 - alpha) / 255 + colour * alpha / 255 per byte, rounded down each as SDL's
// blended fill does; `colour` is a pixel of the surface's own format. For 4-byte pixels.
void blendRow(const std::uint8_t* base, std::uint8_t* out, int pixels, std::uint32_t colour, std::uint8_t alpha);

class LayeredCanvas {
public:
    LayeredCanvas(SDL_Window* window, SDL_Renderer* renderer, SdlPainter& painter);
    ~LayeredCanvas();
    LayeredCanvas(const LayeredCanvas&) = delete;
    LayeredCanvas& operator=(const LayeredCanvas&) = delete;

    // Paints `frame` as `plan` says and sends the parts that changed to the screen. The
    // painter's viewport must be set. False when there is no window surface or no memory for
    // the base (then nothing was drawn).
    bool show(const DrawList& frame, const RepaintPlan& plan, Color bars, Color stage);
    // Forget the base (a device reset, a lost window surface).
    void reset();

private:
    bool ensureBase(const SDL_Surface* screen);
    void paintBase(std::span<const DrawCmd> base, const PixelRect& area, Color bars, Color stage);
    void compose(SDL_Surface* screen, std::span<const DrawCmd> top, std::size_t topOffset, const PixelRect& area);
    bool blendCover(SDL_Surface* screen, const DrawCmd& cover, const PixelRect& area);
    void paintCulled(std::span<const DrawCmd> cmds, std::size_t offset, const PixelRect& area);
    void clip(const PixelRect& r);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlPainter& painter_;
    SDL_Surface* base_ = nullptr;
    std::vector<PixelRect> bounds_;  // of this frame's commands, for culling
};

}  // namespace nb::sdl
