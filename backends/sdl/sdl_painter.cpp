/*
 * Draws shapes and text with an SDL renderer, converting reference units to output pixels through
 * view_. Shapes and strings are rendered once as white textures, held in ShapeCache and TextCache,
 * and coloured by texture modulation at each draw. Fills and textures both pass through ink(),
 * which is where coverage mode turns every colour black. Cached textures belong to the renderer,
 * so the caches must be emptied or destroyed while it still exists. endFrame() has to run once per
 * frame, since text ages are counted in frames.
 */
#include "backends/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/sdl/fonts.h"
#include "backends/sdl/shape_mask.h"
#include "backends/sdl/ttf.h"

namespace nb::sdl {

namespace {

// Clamping first keeps the value within a byte: 0.5 becomes 128, and 1.7 becomes 255.
std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// ---------------------------------------------------------------------------------------------
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    clear();
    for (auto& [_, f] : fonts_) ttf::closeFont(f);
}

// Opens one font per pixel size and weight and keeps it until the cache is destroyed. Missing font
// data or a missing library returns null without an entry in fonts_, and warned_ limits those
// messages to one.
TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const FontData& d = bold ? fontBold() : fontRegular();
    if (!d.data) {
        if (!warned_) std::fprintf(stderr, "numblaze: no text: %s\n", d.error.c_str());
        warned_ = true;
        return nullptr;
    }
    std::string error;
    if (!ttf::load(error)) {
        if (!warned_) std::fprintf(stderr, "numblaze: no text: %s\n", error.c_str());
        warned_ = true;
        return nullptr;  // not remembered: a later call may find the library
    }
    // SDL reads this memory in place without copying it, so the font data must outlive the open
    // fonts.
    SDL_RWops* rw = SDL_RWFromConstMem(d.data, int(d.size));
    TTF_Font* f = rw ? ttf::openFont(rw, pixelSize) : nullptr;
    if (!f) std::fprintf(stderr, "numblaze: cannot open the font: %s\n", SDL_GetError());
    else ttf::setHinting(f, TTF_HINTING_LIGHT);
    // A font that failed to open is stored as null, so the same size and weight is neither tried
    // nor reported again.
    fonts_[key] = f;
    return f;
}

// Looks up the string by everything that affects its pixels; colour is not part of the key. The
// returned pointer stays good while other entries are added, but not past endFrame() or clear(),
// which may erase it. Null means nothing can be drawn.
const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                       Align align, int wrapPx) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    // Negative wrap widths become 0, so they share the entry of unwrapped text.
    Key key{text, pixelSize, bold, int(align), std::max(wrapPx, 0)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    // Alignment is a setting of the font, which many strings share, so it is set again before
    // every render.
    ttf::setWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                            : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = ttf::renderWrapped(f, text.c_str(), white, Uint32(std::max(wrapPx, 0)));
    if (!s) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    // Nothing is stored on failure, so the next call renders the string again.
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    return &entries_.emplace(std::move(key), e).first->second;
}

void TextCache::endFrame() {
    ++frame_;
    // Scores and labels change slowly; keep what was used in the last few seconds.
    constexpr std::size_t kKeep = 192;
    constexpr std::uint64_t kMaxAge = 300;
    // Up to 192 entries stay whatever their age. Beyond that only old ones go, so the cache can
    // stay larger while its entries are in use. An entry last used in frame 100 can go from frame
    // 401 on, and 300 frames are five seconds at 60 a second.
    if (entries_.size() <= kKeep) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kMaxAge) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fonts stay open, as they do not depend on the renderer; only the textures have to be made again.
void TextCache::clear() {
    for (auto& [_, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

// ---------------------------------------------------------------------------------------------
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer), shapes_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::clear(Color bars, Color stage) {
    // Fills rather than SDL_RenderClear, which would ignore a clip rectangle.
    SDL_Color b = toSdl(bars), s = toSdl(stage);
    // Full alpha makes fill() overwrite the old frame instead of blending with it.
    b.a = s.a = 255;
    fill(0, 0, view_.outputW, view_.outputH, b);
    const PixelRect r = this->stage();
    fill(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, s);
}

PixelRect SdlPainter::stage() const {
    const int x = int(std::lround(view_.px(0))), y = int(std::lround(view_.py(0)));
    return {x, y, x + int(std::lround(kRefWidth * view_.scale)), y + int(std::lround(kRefHeight * view_.scale))};
}

// Repeats roundRect's rounding and radius limit, so the two must change together. Colour and alpha
// are not looked at: a translucent rectangle is reported as well.
PixelRect SdlPainter::plainFill(const DrawCmd& c) const {
    if (c.kind != DrawCmd::Kind::Rect || c.w <= 0 || c.h <= 0) return {};
    // As roundRect places it.
    const int x0 = int(std::lround(view_.px(c.x))), y0 = int(std::lround(view_.py(c.y)));
    const int x1 = int(std::lround(view_.px(c.x + c.w))), y1 = int(std::lround(view_.py(c.y + c.h)));
    if (x1 <= x0 || y1 <= y0) return {};
    // The radius counts in whole pixels: 0.8 units at scale 0.5 round to 0 and leave a plain fill,
    // while 4 units give 2 pixels and an empty result.
    const int r = std::min(int(std::lround(c.radius * view_.scale)), std::min(x1 - x0, y1 - y0) / 2);
    return r >= 1 ? PixelRect{} : PixelRect{x0, y0, x1, y1};
}

// ---------------------------------------------------------------------------------------------
ShapeCache::ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
ShapeCache::~ShapeCache() { clear(); }

void ShapeCache::clear() {
    for (auto& [_, t] : discs_) SDL_DestroyTexture(t);
    discs_.clear();
    for (auto& [_, t] : masks_) SDL_DestroyTexture(t);
    masks_.clear();
}

// The key holds the id and size but not the geometry, so an id must stand for the same shape for
// as long as its masks are cached. A returned texture should be drawn before the next request,
// which may empty the cache.
SDL_Texture* ShapeCache::mask(std::string_view id, const VectorShape& shape, int w, int h) {
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    auto key = std::make_tuple(std::string(id), w, h);
    if (auto it = masks_.find(key); it != masks_.end()) return it->second;
    if (masks_.size() > 96) {  // sizes come from the scenes; a handful in practice
        for (auto& [_, t] : masks_) SDL_DestroyTexture(t);
        masks_.clear();
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const std::vector<std::uint8_t> cover = shapeCoverage(shape, w, h);
    for (int y = 0; y < h; ++y) {
        // pitch is the row length in bytes and may include padding, so each row is located through
        // it rather than through w.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Coverage goes into the alpha byte over white: 128 gives 0x80ffffff. White lets the
        // colour modulation produce the exact tint.
        for (int x = 0; x < w; ++x) row[x] = (Uint32(cover[std::size_t(y) * w + x]) << 24) | 0xffffffu;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A null texture is remembered too, so a failed creation is not repeated until the masks are
    // cleared.
    masks_[std::move(key)] = t;
    return t;
}

SDL_Texture* ShapeCache::disc(int diameter) {
    diameter = std::clamp(diameter, 1, 4096);
    if (auto it = discs_.find(diameter); it != discs_.end()) return it->second;
    // clear() drops the masks along with the discs. Both are made again when next asked for.
    if (discs_.size() > 96) clear();  // sizes come from the scenes; a handful in practice
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, diameter, diameter, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // White, with the coverage of a circle filling the square in alpha (a box filter over
    // each pixel is close to 0.5 + r - distance of its centre).
    const float r = diameter / 2.0f;
    for (int y = 0; y < diameter; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < diameter; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // With diameter 4, r is 2 and the corner pixel's centre lies 2.12 from the middle, so
            // its cover is 0.38 and its alpha 97. The pixel diagonally inside it is 0.71 away and
            // is clamped to full cover.
            const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            row[x] = (Uint32(std::lround(cover * 255)) << 24) | 0xffffffu;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    discs_[diameter] = t;
    return t;
}

// ---------------------------------------------------------------------------------------------
void SdlPainter::fill(int x, int y, int w, int h, SDL_Color c) {
    // roundRect relies on this check, as its strips shrink to nothing when the radius reaches half
    // a side.
    if (w <= 0 || h <= 0) return;
    c = ink(c);
    // Opaque fills skip blending: the software renderer then writes rows straight out.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

// Modulation stays on a texture after a draw, and one texture serves many commands, so it is set
// before each copy. False means there is no texture, which leaves the caller to fall back or skip.
bool SdlPainter::tint(SDL_Texture* t, SDL_Color c) const {
    if (!t) return false;
    c = ink(c);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    return true;
}

// Draws from rounded edges rather than a rounded width, so rectangles that share an edge in
// reference units also share it in pixels.
void SdlPainter::roundRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    const SDL_Color col = toSdl(c);
    // Whole pixels, so the pieces below meet without seams or overlaps.
    const int x0 = int(std::lround(view_.px(x))), y0 = int(std::lround(view_.py(y)));
    const int x1 = int(std::lround(view_.px(x + w))), y1 = int(std::lround(view_.py(y + h)));
    const int pw = x1 - x0, ph = y1 - y0;
    if (pw <= 0 || ph <= 0) return;
    // Half the shorter side is the limit: 100 by 40 pixels with radius 30 gets r = 20 and a disc
    // 40 wide.
    const int r = std::min(int(std::lround(radius * view_.scale)), std::min(pw, ph) / 2);
    SDL_Texture* d = r >= 1 ? shapes_.disc(2 * r) : nullptr;
    // Reached with null when the radius rounds to 0 or the disc could not be made; the rectangle
    // then gets square corners.
    if (!tint(d, col)) {
        fill(x0, y0, pw, ph, col);
        return;
    }
    // A cross of rectangles and the four quarters of a disc in the corners.
    fill(x0 + r, y0, pw - 2 * r, ph, col);
    // The side strips leave out the corner squares. If pieces overlapped, a translucent colour
    // would be blended twice there and show darker or denser patches.
    fill(x0, y0 + r, r, ph - 2 * r, col);
    fill(x1 - r, y0 + r, r, ph - 2 * r, col);
    // The disc is 2r wide, so each quarter is r by r and is copied without scaling, which keeps
    // its soft edge as computed.
    const SDL_Rect q[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    const SDL_Rect at[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, d, &q[i], &at[i]);
}

void SdlPainter::circle(float cx, float cy, float r, Color c) {
    if (r <= 0 || c.a <= 0) return;
    // A tiny circle still gets one pixel rather than vanishing.
    const int dia = std::max(1, int(std::lround(2 * r * view_.scale)));
    SDL_Texture* d = shapes_.disc(dia);
    if (!tint(d, toSdl(c))) return;
    // Half the diameter is taken off before rounding: a centre at 10 with diameter 5 gives 7.5, so
    // the disc starts at pixel 8.
    const SDL_Rect at{int(std::lround(view_.px(cx) - dia / 2.0f)), int(std::lround(view_.py(cy) - dia / 2.0f)),
                      dia, dia};
    SDL_RenderCopy(renderer_, d, nullptr, &at);
}

void SdlPainter::shape(std::string_view id, const VectorShape& shape, float x, float y, float w, float h,
                       Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    const int x0 = int(std::lround(view_.px(x))), y0 = int(std::lround(view_.py(y)));
    const int x1 = int(std::lround(view_.px(x + w))), y1 = int(std::lround(view_.py(y + h)));
    if (x1 <= x0 || y1 <= y0) return;
    // The mask is made at the exact size drawn. An edge at 10.4 and a width of 20.2 pixels give
    // edges 10 and 31, hence 21 pixels, where rounding the width alone would give 20.
    SDL_Texture* t = shapes_.mask(id, shape, x1 - x0, y1 - y0);
    if (!tint(t, toSdl(c))) return;
    const SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(renderer_, t, nullptr, &at);
}

// Finds the texture and target rectangle for a text command. text() and bounds() both use it, so
// the reported area follows the same wrapping, shrinking and rounding as the drawing. False means
// there is nothing to draw, and dst is then not set.
bool SdlPainter::placeText(const DrawCmd& cmd, const TextCache::Entry*& e, SDL_Rect& dst) {
    if (cmd.text.empty() || cmd.color.a <= 0) return false;
    const float s = view_.scale;
    const int pixelSize = int(std::lround(cmd.fontSize * s));
    const int boxW = int(std::floor(cmd.w * s));
    // The unwrapped render is what gives the real width. A text that turns out too wide is
    // rendered again with wrapping, so it can hold two cache entries.
    e = text_.get(cmd.text, pixelSize, cmd.bold, cmd.align, 0);
    // Only what would run out of its box is wrapped, at the box's width; a one-line text is
    // never wrapped.
    if (e && !cmd.oneLine && boxW > 0 && e->w > boxW)
        e = text_.get(cmd.text, pixelSize, cmd.bold, cmd.align, boxW);
    if (!e) return false;
    const float bx = view_.px(cmd.x), by = view_.py(cmd.y), bw = cmd.w * s, bh = cmd.h * s;
    // A one-line text the font made a little wider than the engine's metrics is drawn a little
    // smaller, so it still keeps to its box.
    float w = float(e->w), h = float(e->h);
    if (cmd.oneLine && boxW > 0 && e->w > boxW) {
        // Height shrinks by the same factor to keep the proportions: a 210 by 42 texture in a box
        // 200 wide is drawn at 200 by 40.
        h *= float(boxW) / w;
        w = float(boxW);
    }
    float tx = bx + (bw - w) / 2;
    if (cmd.align == Align::Left) tx = bx;
    if (cmd.align == Align::Right) tx = bx + bw - w;
    // A text taller than its box gives a negative offset and spills equally above and below: 30
    // pixels in a box of 20 start 5 above it.
    const float ty = by + (bh - h) / 2;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    dst = {int(std::lround(tx)), int(std::lround(ty)), int(std::lround(w)), int(std::lround(h))};
    return true;
}

void SdlPainter::text(const DrawCmd& cmd) {
    const TextCache::Entry* e = nullptr;
    SDL_Rect dst;
    if (!placeText(cmd, e, dst)) return;
    // Text does not go through tint(), so it applies ink() itself to follow coverage mode.
    const SDL_Color col = ink(toSdl(cmd.color));
    SDL_SetTextureColorMod(e->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(e->texture, col.a);
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
}

// Not const, because measuring a text may render it into the cache. A text that cannot be placed
// has empty bounds.
PixelRect SdlPainter::bounds(const DrawCmd& c) {
    if (c.kind == DrawCmd::Kind::Text) {
        const TextCache::Entry* e = nullptr;
        SDL_Rect d;
        if (!placeText(c, e, d)) return {};
        return {d.x - 1, d.y - 1, d.x + d.w + 1, d.y + d.h + 1};
    }
    // Sprites may draw a little outside their box (the die's shadow); every shape has a soft edge.
    const float grow = c.kind == DrawCmd::Kind::Sprite ? 0.08f * std::max(c.w, c.h) : 0.0f;
    // The margin is in reference units, before scaling: a sprite of 100 by 50 grows by 8 on each
    // side.
    const float x0 = view_.px(c.x - grow), y0 = view_.py(c.y - grow);
    const float x1 = view_.px(c.x + c.w + grow), y1 = view_.py(c.y + c.h + grow);
    // Rounding outwards plus two pixels covers soft edges and the rounding done when drawing:
    // edges at 10.3 and 20.1 become 8 and 23.
    return {int(std::floor(x0)) - 2, int(std::floor(y0)) - 2, int(std::ceil(x1)) + 2, int(std::ceil(y1)) + 2};
}

}  // namespace nb::sdl
