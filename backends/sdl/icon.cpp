/*
 * Draws one picture through the Painter interface and delivers it in two forms. paintIcon issues
 * the shapes; iconSvg feeds them to a painter that collects SVG text, while renderIcon feeds them
 * to an SdlPainter on an off-screen surface and copies the pixels out. A change to the drawing
 * therefore reaches both outputs.
 */
#include "backends/sdl/icon.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "backends/sdl/sdl_painter.h"
#include "platform/palette.h"

namespace nb::sdl {

namespace {

// Drawn on a 100 x 100 grid.
void paintIcon(Painter& p) {
    // The game's first backdrop, a white die and a time bar in the game's ink and amber.
    p.roundRect(2, 2, 96, 96, 22, palette::kBackdrops[0]);
    paintSprite("die-5", 17, 12, 70, 70, Color::rgb(0xffffff), p);
    p.roundRect(16, 84, 68, 7, 3.5f, palette::kInk);
    // Starts where the ink bar does and covers 46 of its 68 units, so it has to be painted second
    // to show.
    p.roundRect(16, 84, 46, 7, 3.5f, palette::kAmber);
}

// Writes the primitives as SVG shapes, on the same 100 x 100 grid.
class SvgPainter final : public Painter {
public:
    std::string body;
    void roundRect(float x, float y, float w, float h, float radius, Color c) override {
        // The radius is capped at half the shorter side; the 68 by 7 bar asks for 3.5, exactly
        // that limit.
        body += fmt::format(R"(  <rect x="{:g}" y="{:g}" width="{:g}" height="{:g}" rx="{:g}" {}/>)"
                            "\n",
                            x, y, w, h, std::min(radius, std::min(w, h) / 2), fill(c));
    }
    void circle(float cx, float cy, float r, Color c) override {
        body += fmt::format(R"(  <circle cx="{:g}" cy="{:g}" r="{:g}" {}/>)"
                            "\n",
                            cx, cy, r, fill(c));
    }
    void text(const DrawCmd&) override {}
    void shape(std::string_view, const VectorShape& s, float x, float y, float w, float h, Color c) override {
        std::string d;
        for (const Contour& contour : s.contours) {
            // Contour points are fractions of the box: 0.5 in a box at x 17 and 70 wide lands at
            // 52.
            for (std::size_t i = 0; i < contour.size(); ++i)
                d += fmt::format("{}{:g} {:g} ", i == 0 ? "M" : "L", x + contour[i].x * w, y + contour[i].y * h);
            d += "Z ";
        }
        if (!d.empty()) d.pop_back();
        body += fmt::format(R"(  <path d="{}" {}/>)"
                            "\n",
                            d, fill(c));
    }

private:
    static std::string fill(Color c) {
        // Clamping first keeps an out-of-range channel to two hex digits; 0.5 scales to 127.5 and
        // rounds to 128, written as 80.
        auto ch = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        std::string f = fmt::format(R"(fill="#{:02x}{:02x}{:02x}")", ch(c.r), ch(c.g), ch(c.b));
        if (c.a < 1) f += fmt::format(R"( fill-opacity="{:g}")", std::round(c.a * 1000) / 1000);
        return f;
    }
};

}  // namespace

std::string iconSvg() {
    SvgPainter p;
    paintIcon(p);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">\n" +
           p.body + "</svg>\n";
}

Image8 renderIcon(int size, IconShape shape) {
    Image8 img;
    // RGBA32 means the bytes lie in R, G, B, A order on either endianness, so rows can be copied
    // out unchanged.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return img;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (r) {
        const bool maskable = shape == IconShape::Maskable;
        // The maskable one: the game's blue to every edge.
        if (maskable)
            SDL_SetRenderDrawColor(r, 0x24, 0x3b, 0x6b, 255);
        else
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        {
            // The inner scope ends the painter before the renderer it draws with is destroyed.
            SdlPainter p(r);
            // The maskable one shrinks the drawing about the centre so that every corner of the
            // art is inside the safe circle (radius 40 of 100).
            const float k = maskable ? 0.66f : 1.0f;
            Viewport v;
            // At size 100 with k 0.66 the scale is 0.66 and the offset 17, so the grid spans 17 to
            // 83.
            v.scale = size / 100.0f * k;
            v.offsetX = v.offsetY = size * (1 - k) / 2;
            v.outputW = v.outputH = v.windowW = v.windowH = size;
            p.setViewport(v);
            paintIcon(p);
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        img.w = img.h = size;
        img.rgba.resize(std::size_t(size) * size * 4);
        // Copied row by row because the surface's pitch may exceed size * 4, while img.rgba is
        // tightly packed.
        for (int y = 0; y < size; ++y)
            std::memcpy(&img.rgba[std::size_t(y) * size * 4], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        std::size_t(size) * 4);
    }
    SDL_FreeSurface(s);
    return img;
}

}  // namespace nb::sdl
