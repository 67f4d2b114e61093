#include "backends/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backends/sdl/fonts.h"

namespace nb::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
// Half the width of the soft edge, in output pixels.
constexpr float kFeather = 0.5f;

std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int arcSegments(float radiusPx) { return std::clamp(int(std::ceil(radiusPx / 2.0f)), 2, 32); }

}  // namespace

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// ---------------------------------------------------------------------------------------------
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    clear();
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const FontData d = bold ? fontBold() : fontRegular();
    SDL_RWops* rw = SDL_RWFromConstMem(d.data, int(d.size));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) std::fprintf(stderr, "numblaze: cannot open the built-in font: %s\n", TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                       Align align, int wrapPx) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    Key key{text, pixelSize, bold, int(align), std::max(wrapPx, 0)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(std::max(wrapPx, 0)));
    if (!s) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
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

void TextCache::clear() {
    for (auto& [_, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

// ---------------------------------------------------------------------------------------------
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::clear(Color bars, Color stage) {
    SDL_Color b = toSdl(bars);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Color s = toSdl(stage);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_FRect r{view_.px(0), view_.py(0), kRefWidth * view_.scale, kRefHeight * view_.scale};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::addArc(float cx, float cy, float r, float from, float to, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float a = from + (to - from) * float(i) / float(segments);
        const float nx = std::cos(a), ny = std::sin(a);
        outline_.push_back({cx + nx * r, cy + ny * r});
        normals_.push_back({nx, ny});
    }
}

void SdlPainter::fillOutline(float cx, float cy, SDL_Color color) {
    const int n = int(outline_.size());
    if (n < 3) return;
    vertices_.clear();
    indices_.clear();
    SDL_Color clear = color;
    clear.a = 0;
    vertices_.push_back({{cx, cy}, color, {0, 0}});
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = outline_[i], d = normals_[i];
        vertices_.push_back({{p.x - d.x * kFeather, p.y - d.y * kFeather}, color, {0, 0}});
        vertices_.push_back({{p.x + d.x * kFeather, p.y + d.y * kFeather}, clear, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int in0 = 1 + 2 * i, out0 = in0 + 1, in1 = 1 + 2 * j, out1 = in1 + 1;
        indices_.insert(indices_.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

void SdlPainter::roundRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    const SDL_Color col = toSdl(c);
    const float s = view_.scale;
    const float px = view_.px(x), py = view_.py(y), pw = w * s, ph = h * s;
    float r = std::min(radius * s, std::min(pw, ph) / 2);
    if (r < 1.0f) {
        // Square corners: the renderer's own rectangle fill is exact and cheapest.
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_FRect rect{px, py, pw, ph};
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    r = std::max(r, kFeather);
    outline_.clear();
    normals_.clear();
    const int seg = arcSegments(r);
    // Clockwise on screen (y down) starting at the top-right corner's top.
    addArc(px + pw - r, py + r, r, -kPi / 2, 0, seg);
    addArc(px + pw - r, py + ph - r, r, 0, kPi / 2, seg);
    addArc(px + r, py + ph - r, r, kPi / 2, kPi, seg);
    addArc(px + r, py + r, r, kPi, kPi * 1.5f, seg);
    fillOutline(px + pw / 2, py + ph / 2, col);
}

void SdlPainter::circle(float cx, float cy, float r, Color c) {
    if (r <= 0 || c.a <= 0) return;
    const float pr = std::max(r * view_.scale, kFeather);
    const float pcx = view_.px(cx), pcy = view_.py(cy);
    outline_.clear();
    normals_.clear();
    const int seg = arcSegments(pr) * 4;
    for (int i = 0; i < seg; ++i) {
        const float a = 2 * kPi * float(i) / float(seg);
        const float nx = std::cos(a), ny = std::sin(a);
        outline_.push_back({pcx + nx * pr, pcy + ny * pr});
        normals_.push_back({nx, ny});
    }
    fillOutline(pcx, pcy, toSdl(c));
}

void SdlPainter::text(const DrawCmd& cmd) {
    if (cmd.text.empty() || cmd.color.a <= 0) return;
    const float s = view_.scale;
    const int pixelSize = int(std::lround(cmd.fontSize * s));
    const int boxW = int(std::floor(cmd.w * s));
    const TextCache::Entry* e = text_.get(cmd.text, pixelSize, cmd.bold, cmd.align, 0);
    // Only what would run out of its box is wrapped, at the box's width.
    if (e && boxW > 0 && e->w > boxW) e = text_.get(cmd.text, pixelSize, cmd.bold, cmd.align, boxW);
    if (!e) return;
    const float bx = view_.px(cmd.x), by = view_.py(cmd.y), bw = cmd.w * s, bh = cmd.h * s;
    float tx = bx + (bw - e->w) / 2;
    if (cmd.align == Align::Left) tx = bx;
    if (cmd.align == Align::Right) tx = bx + bw - e->w;
    const float ty = by + (bh - e->h) / 2;
    const SDL_Color col = toSdl(cmd.color);
    SDL_SetTextureColorMod(e->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(e->texture, col.a);
    // Whole pixels keep the glyphs as sharp as they were rendered.
    SDL_Rect dst{int(std::lround(tx)), int(std::lround(ty)), e->w, e->h};
    SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
}

}  // namespace nb::sdl
