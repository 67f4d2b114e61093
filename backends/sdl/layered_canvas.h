#pragma once
// Carries out a RepaintPlan (backends/common/layered_repaint.h) on SDL's software renderer,
// whose picture is the window's own surface: the base is painted there, kept in a surface of
// the same format, and the screen composed from it. A plain translucent rectangle lying over
// the whole of a part (the fade-in panel) is composed in one pass, base and colour blended to
// the very pixels the renderer's own blend would give. What lies over such a cover is kept as
// two more surfaces, painted over black (the colour it adds) and in black over white (how much
// of what is below shows through); where it is opaque or absent the result is exact, at its
// soft edges and translucent parts within a step or two of painting it over the blend.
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
// The same, and then what lies over the cover: out = ink + blended * through / 255 per byte,
// where `ink` is the colour the top adds and `through` how much of what is below shows;
// `channels` masks the pixel's colour bytes (the pixel format's R, G and B masks).
void blendUnderRow(const std::uint8_t* base, const std::uint8_t* ink, const std::uint8_t* through, std::uint8_t* out,
                   int pixels, std::uint32_t colour, std::uint8_t alpha, std::uint32_t channels);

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
    bool blendCover(SDL_Surface* screen, const DrawCmd& cover, const PixelRect& area, bool withTop);
    void paintTop(std::span<const DrawCmd> top, std::size_t topOffset, const PixelRect& area);
    void paintCulled(std::span<const DrawCmd> cmds, std::size_t offset, const PixelRect& area);
    void clip(const PixelRect& r);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SdlPainter& painter_;
    SDL_Surface* base_ = nullptr;
    SDL_Surface* ink_ = nullptr;      // what lies over the cover, painted over black
    SDL_Surface* through_ = nullptr;  // the same in black over white
    bool topKept_ = false;            // ink_ and through_ hold this frame's top
    std::vector<PixelRect> bounds_;  // of this frame's commands, for culling
};

}  // namespace nb::sdl
