#include "backends/sdl/icon.h"

#include <SDL.h>

#include <cstring>

#include "backends/sdl/sdl_painter.h"

namespace nb::sdl {

Image8 renderIcon(int size) {
    Image8 img;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return img;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        {
            SdlPainter p(r);
            // Drawn on a 100 x 100 grid.
            Viewport v;
            v.scale = size / 100.0f;
            v.outputW = v.outputH = v.windowW = v.windowH = size;
            p.setViewport(v);
            p.roundRect(2, 2, 96, 96, 22, Color::rgb(0x243b6b));
            paintSprite("die-5", 17, 12, 70, 70, Color::rgb(0xffffff), p);
            p.roundRect(16, 84, 68, 7, 3.5f, Color::rgb(0x1d2440));
            p.roundRect(16, 84, 46, 7, 3.5f, Color::rgb(0xffb627));
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        img.w = img.h = size;
        img.rgba.resize(std::size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            std::memcpy(&img.rgba[std::size_t(y) * size * 4], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        std::size_t(size) * 4);
    }
    SDL_FreeSurface(s);
    return img;
}

}  // namespace nb::sdl
