/*
 * Paints a frame in layers on the window's surface, saves the layers, and builds the visible
 * picture from the saved copies. show drives it: paintBase output is saved in base_, paintTop
 * fills ink_ and through_, and compose then overwrites the painted parts before they are sent to
 * the window. Because that one surface is also the work area, whatever was repainted must be
 * composed again. Drawing goes through the renderer but copying and blending touch pixels
 * directly, so the renderer is flushed before a switch from the first to the second.
 */
#include "backends/sdl/layered_canvas.h"

#include <algorithm>
#include <cstring>

namespace nb::sdl {

namespace {

SDL_Rect toRect(const PixelRect& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

// Divides by 255 with shifts, rounding down: 509 gives 511 >> 8 = 1 and 510 gives 512 >> 8 = 2.
// The largest product of two bytes, 65025, is within the exact range.
std::uint8_t div255(unsigned x) { return std::uint8_t((x + 1 + (x >> 8)) >> 8); }  // exact below 65281

// Sixteen bytes at a time in the compilers' portable vectors (SSE2, NEON).
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

// A cover of `colour` at `alpha` laid over pixels: how much of each byte under it stays, and
// what the cover adds to it, per byte and for sixteen bytes at a time.
struct Cover {
    Cover(std::uint32_t colour, std::uint8_t alpha) : keep(255 - alpha) {
        std::uint8_t c[4];
        std::memcpy(c, &colour, 4);
        // The cover's share is the same for each pixel, so it is worked out once: a byte of 200 at
        // alpha 128 adds 25600 / 255 = 100, and 127 / 255 of what lies under it stays.
        for (int k = 0; k < 4; ++k) add[k] = std::uint8_t(unsigned(c[k]) * alpha / 255);
        // The four pixel bytes repeat across the vector, so a block has to start on a pixel
        // boundary.
        for (int k = 0; k < 16; ++k) add16[k] = add[k & 3];
    }
    // Sixteen bytes from `under`, covered.
    Bytes16 over16(const std::uint8_t* under) const {
        Bytes16 b;
        // Copied through memcpy because a row pointer need not be aligned to 16 bytes.
        std::memcpy(&b, under, 16);
        Words16 x = __builtin_convertvector(b, Words16) * keep;
        // Sixteen bits are enough: the extreme is 65025 + 1 + 254 = 65280.
        x = (x + 1 + (x >> 8)) >> 8;
        // The byte addition cannot wrap, because the first part is at most keep, the second at
        // most alpha, and those two sum to 255.
        return __builtin_convertvector(x, Bytes16) + add16;
    }
    std::uint16_t keep;
    std::uint8_t add[4];
    Bytes16 add16;
};

// Copies `area` from one surface to another of the same format.
void copyArea(const SDL_Surface* from, SDL_Surface* to, const PixelRect& area) {
    const int bpp = from->format->BytesPerPixel;
    const std::size_t bytes = std::size_t(area.x1 - area.x0) * bpp;
    for (int y = area.y0; y < area.y1; ++y)
        std::memcpy(static_cast<std::uint8_t*>(to->pixels) + std::size_t(y) * to->pitch + std::size_t(area.x0) * bpp,
                    static_cast<const std::uint8_t*>(from->pixels) + std::size_t(y) * from->pitch +
                        std::size_t(area.x0) * bpp,
                    bytes);
}

}  // namespace

void blendRow(const std::uint8_t* base, std::uint8_t* out, int pixels, std::uint32_t colour, std::uint8_t alpha) {
    const Cover cover(colour, alpha);
    const int bytes = pixels * 4;
    int i = 0;
    // Blocks of four pixels go through the vectors and the rest byte by byte with the same
    // rounding: 10 pixels are 40 bytes, 32 in blocks and 8 singly.
    for (; i + 16 <= bytes; i += 16) {
        const Bytes16 r = cover.over16(base + i);
        std::memcpy(out + i, &r, 16);
    }
    for (; i < bytes; ++i) out[i] = std::uint8_t(div255(unsigned(base[i]) * cover.keep) + cover.add[i & 3]);
}

void blendUnderRow(const std::uint8_t* base, const std::uint8_t* ink, const std::uint8_t* through, std::uint8_t* out,
                   int pixels, std::uint32_t colour, std::uint8_t alpha, std::uint32_t channels) {
    const Cover cover(colour, alpha);
    const int bytes = pixels * 4;
    int i = 0;
    // Repeated for the two pixels in each 64-bit half. The unused byte holds no colour, and
    // without the mask its value could defeat both shortcuts below.
    const std::uint64_t used = std::uint64_t(channels) << 32 | channels;  // not the unused byte
    for (; i + 16 <= bytes; i += 16) {
        std::uint64_t t[2];
        std::memcpy(t, through + i, 16);
        // Most of the stage has nothing over the cover, or something opaque: the blend alone,
        // or the top alone.
        if ((t[0] & t[1] & used) == used) {
            // The ink is not added here, which relies on it being zero wherever through is full;
            // paintTop's black and white fills leave exactly that where nothing is drawn.
            const Bytes16 r = cover.over16(base + i);
            std::memcpy(out + i, &r, 16);
            continue;
        }
        if (((t[0] | t[1]) & used) == 0) {
            std::memcpy(out + i, ink + i, 16);
            continue;
        }
        Bytes16 b, in, th;
        std::memcpy(&b, base + i, 16);
        std::memcpy(&in, ink + i, 16);
        std::memcpy(&th, through + i, 16);
        Words16 x = __builtin_convertvector(b, Words16) * cover.keep;
        x = ((x + 1 + (x >> 8)) >> 8) + __builtin_convertvector(cover.add16, Words16);
        x = x * __builtin_convertvector(th, Words16);
        x = ((x + 1 + (x >> 8)) >> 8) + __builtin_convertvector(in, Words16);
        // A sum of 256 has x >> 8 equal to 1, whose negation sets all bits, so narrowing yields
        // 255 instead of wrapping to 0. Sums up to 255 pass unchanged.
        x = x | -(x >> 8);  // at most 255: the two parts may round to one above it
        const Bytes16 r = __builtin_convertvector(x, Bytes16);
        std::memcpy(out + i, &r, 16);
    }
    for (; i < bytes; ++i) {
        const unsigned v = div255(unsigned(base[i]) * cover.keep) + cover.add[i & 3];
        out[i] = std::uint8_t(std::min(255u, unsigned(div255(v * through[i])) + ink[i]));
    }
}

LayeredCanvas::LayeredCanvas(SDL_Window* window, SDL_Renderer* renderer, SdlPainter& painter)
    : window_(window), renderer_(renderer), painter_(painter) {}

LayeredCanvas::~LayeredCanvas() { reset(); }

void LayeredCanvas::reset() {
    for (SDL_Surface** s : {&base_, &ink_, &through_}) {
        if (*s) SDL_FreeSurface(*s);
        *s = nullptr;
    }
    // With the surfaces gone, the next top has to be painted whole.
    topKept_ = false;
}

bool LayeredCanvas::ensureBase(const SDL_Surface* screen) {
    // Checking base_ is enough for all three, since they are made and freed together. Size and
    // format must match because copyArea moves raw bytes between equal coordinates.
    if (base_ && base_->w == screen->w && base_->h == screen->h && base_->format->format == screen->format->format)
        return true;
    reset();
    for (SDL_Surface** s : {&base_, &ink_, &through_})
        *s = SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, screen->format->BitsPerPixel,
                                            screen->format->format);
    if (base_ && ink_ && through_) return true;
    reset();
    return false;
}

void LayeredCanvas::clip(const PixelRect& r) {
    const SDL_Rect c = toRect(r);
    SDL_RenderSetClipRect(renderer_, &c);
}

void LayeredCanvas::paintCulled(std::span<const DrawCmd> cmds, std::size_t offset, const PixelRect& area) {
    // bounds_ is indexed by position in the whole frame while cmds is a slice of it: with offset
    // 5, the slice's third command is looked up at bounds_[7].
    for (std::size_t i = 0; i < cmds.size(); ++i)
        if (bounds_[offset + i].overlaps(area)) paint(cmds[i], painter_);
}

void LayeredCanvas::paintBase(std::span<const DrawCmd> base, const PixelRect& area, Color bars, Color stage) {
    clip(area);
    painter_.clear(bars, stage);
    // Nothing of the game spills into the letterbox bars.
    const PixelRect inside = area.intersection(painter_.stage());
    if (inside.empty()) return;
    clip(inside);
    paintCulled(base, 0, inside);
}

bool LayeredCanvas::blendCover(SDL_Surface* screen, const DrawCmd& cover, const PixelRect& area, bool withTop) {
    const SDL_Color c = toSdl(cover.color);
    const SDL_PixelFormat* f = screen->format;
    // The row blend treats all four bytes alike, so it would alter a real alpha channel. Returning
    // false here leaves the screen untouched, and compose falls back to ordinary painting.
    if (c.a == 0 || c.a == 255 || f->BytesPerPixel != 4 || f->Amask != 0) return false;
    // Each pixel of the area gets the cover's colour, so the plain part of the cover must hold all
    // of it.
    if (!painter_.plainFill(cover).contains(area)) return false;
    const std::uint32_t colour = SDL_MapRGB(f, c.r, c.g, c.b);
    const int bpp = 4;
    auto row = [&](SDL_Surface* s, int y) {
        return static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch + std::size_t(area.x0) * bpp;
    };
    for (int y = area.y0; y < area.y1; ++y) {
        if (withTop)
            blendUnderRow(row(base_, y), row(ink_, y), row(through_, y), row(screen, y), area.x1 - area.x0, colour, c.a,
                          f->Rmask | f->Gmask | f->Bmask);
        else blendRow(row(base_, y), row(screen, y), area.x1 - area.x0, colour, c.a);
    }
    return true;
}

void LayeredCanvas::paintTop(std::span<const DrawCmd> top, std::size_t topOffset, const PixelRect& area) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    const PixelRect inside = area.intersection(painter_.stage());
    const SDL_Rect a = toRect(area);
    // Two passes record what the top does to any background. White at half alpha leaves about 128
    // in ink_ and 127 in through_, so over a blended 100 the result is 128 + 12700 / 255, or 177.
    for (bool coverage : {false, true}) {
        // Over black for the colour it adds; in black over white for what shows through.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const Uint8 v = coverage ? 255 : 0;
        SDL_SetRenderDrawColor(renderer_, v, v, v, 255);
        SDL_RenderFillRect(renderer_, &a);
        if (!inside.empty()) {
            clip(inside);
            painter_.setCoverageOnly(coverage);
            paintCulled(top, topOffset, inside);
            painter_.setCoverageOnly(false);
        }
        // The renderer may still be holding queued drawing; without the flush the copy could miss
        // it.
        SDL_RenderFlush(renderer_);
        copyArea(screen, coverage ? through_ : ink_, area);
    }
}

void LayeredCanvas::compose(SDL_Surface* screen, std::span<const DrawCmd> top, std::size_t topOffset,
                            const PixelRect& area) {
    const PixelRect inside = area.intersection(painter_.stage());
    std::size_t first = 0;
    if (!top.empty() && !inside.empty() && blendCover(screen, top.front(), inside, topKept_)) {
        // Counts the commands already in the picture: all of them when the saved top was blended
        // in, otherwise just the cover, leaving the rest to be painted below.
        first = topKept_ ? top.size() : 1;
        // The bars around it, if any, straight from the base.
        for (const PixelRect& bar : {PixelRect{area.x0, area.y0, area.x1, inside.y0},
                                     PixelRect{area.x0, inside.y1, area.x1, area.y1},
                                     PixelRect{area.x0, inside.y0, inside.x0, inside.y1},
                                     PixelRect{inside.x1, inside.y0, area.x1, inside.y1}})
            if (!bar.empty()) copyArea(base_, screen, bar);
    } else {
        // Without the one-pass blend first stays 0, so the cover itself is painted over the base
        // along with what follows it.
        copyArea(base_, screen, area);
    }
    if (inside.empty() || first == top.size()) return;
    clip(inside);
    paintCulled(top.subspan(first), topOffset + first, inside);
    SDL_RenderFlush(renderer_);
}

bool LayeredCanvas::show(const DrawList& frame, const RepaintPlan& plan, Color bars, Color stage) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    const PixelRect& out = plan.output;
    if (!screen || screen->w != out.x1 - out.x0 || screen->h != out.y1 - out.y0 || !ensureBase(screen)) return false;
    if (SDL_MUSTLOCK(screen)) return false;  // the renderer's own surface is never locked; be safe
    bounds_.resize(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) bounds_[i] = painter_.bounds(frame[i]);
    const std::span<const DrawCmd> all(frame);
    // Commands before split form the base, the one at split is the cover if the plan has one, and
    // the rest lie over it. Clamping keeps the spans valid when the frame is shorter than the
    // plan's split.
    const std::size_t split = std::min(plan.split, frame.size());

    // The base is painted on the window's surface and kept from there, and so is what lies
    // over a cover; the screen is composed over all of it wherever either changed, so none of
    // it shows bare.
    std::vector<PixelRect> base = plan.wholeBase ? std::vector<PixelRect>{out} : plan.base;
    for (const PixelRect& r : base) paintBase(all.first(split), r, bars, stage);
    SDL_RenderFlush(renderer_);
    for (const PixelRect& r : base) copyArea(screen, base_, r);
    std::vector<PixelRect> top;
    if (plan.cover && split < frame.size()) {
        // If no top was kept, nothing in the two surfaces can be reused, so the whole output is
        // painted even when the plan names smaller parts.
        top = plan.wholeTop || !topKept_ ? std::vector<PixelRect>{out} : plan.top;
        for (const PixelRect& r : top) paintTop(all.subspan(split + 1), split + 1, r);
        topKept_ = true;
    } else {
        // The saved top is not updated in this frame, so the next cover must start from a full
        // repaint.
        topKept_ = false;
    }
    std::vector<PixelRect> screenParts = plan.screen;
    for (const std::vector<PixelRect>* painted : {&base, &top})
        for (const PixelRect& r : *painted)
            if (std::none_of(screenParts.begin(), screenParts.end(), [&](const PixelRect& s) { return s.contains(r); }))
                screenParts.push_back(r);
    screenParts = mergeRects(std::move(screenParts), LayeredRepaint::kMaxRects);

    long long sent = 0;
    for (const PixelRect& r : screenParts) {
        compose(screen, all.subspan(split), split, r);
        sent += r.area();
    }
    // Lifts the clip left by the painting steps, which would otherwise confine later drawing to
    // the last part.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (screenParts.empty()) return true;
    // Much of the window: all of it in one piece.
    if (2 * sent >= out.area()) {
        // For a 1000 by 600 window this applies from 300000 composed pixels upwards.
        SDL_UpdateWindowSurface(window_);
        return true;
    }
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : screenParts) rects.push_back(toRect(r));
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    return true;
}

}  // namespace nb::sdl
