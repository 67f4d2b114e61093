#pragma once
// Rasterises the draw list with an SDL renderer: rectangles as fills, round shapes from cached
// anti-aliased disc textures (cheap on the software renderer too), text through SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "backends/common/damage.h"
#include "backends/sdl/viewport.h"
#include "engine/draw_list.h"

namespace nb::sdl {

// Rendered strings, kept as white textures and tinted when drawn, so one texture serves every
// colour and alpha of a label (fades cost nothing).
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    // The texture of `text` at `pixelSize`, wrapped at `wrapPx` (0: at line feeds only).
    const Entry* get(const std::string& text, int pixelSize, bool bold, Align align, int wrapPx);
    // Drops textures not used for a while; call once per presented frame.
    void endFrame();
    // Textures are gone after a device reset; render them again on demand.
    void clear();
    std::size_t size() const { return entries_.size(); }
    int renders() const { return renders_; }

private:
    TTF_Font* font(int pixelSize, bool bold);

    using Key = std::tuple<std::string, int, bool, int, int>;
    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::uint64_t frame_ = 0;
    int renders_ = 0;
    bool warned_ = false;
};

// White discs with soft edges, one texture per pixel diameter, tinted when drawn. Circles
// use them whole; rounded rectangles take their quarters as corners.
class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;
    SDL_Texture* disc(int diameter);
    // A vector shape's coverage as a white texture, once per shape and pixel size.
    SDL_Texture* mask(std::string_view id, const VectorShape& shape, int w, int h);
    void clear();
    std::size_t size() const { return discs_.size() + masks_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<int, SDL_Texture*> discs_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*, std::less<>> masks_;
};

class SdlPainter final : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);

    void setViewport(const Viewport& v) { view_ = v; }
    const Viewport& viewport() const { return view_; }
    // Fills the whole output (the letterbox bars) and then the reference area (within the clip).
    void clear(Color bars, Color stage);
    void endFrame() { text_.endFrame(); }
    void resetDevice() {
        text_.clear();
        shapes_.clear();
    }
    TextCache& textCache() { return text_; }

    void roundRect(float x, float y, float w, float h, float radius, Color c) override;
    void circle(float cx, float cy, float r, Color c) override;
    void text(const DrawCmd& cmd) override;
    void shape(std::string_view id, const VectorShape& shape, float x, float y, float w, float h,
               Color c) override;

    // Coverage only: everything is drawn in black at its own alpha, so that drawing over white
    // leaves how much of what lies below shows through each pixel.
    void setCoverageOnly(bool on) { coverage_ = on; }
    // Where a command can put pixels, in output pixels (text as rendered, edges included).
    PixelRect bounds(const DrawCmd& cmd);
    // The pixels of the reference area, as clear() fills them.
    PixelRect stage() const;
    // The pixels a rectangle command fills when it is one plain fill (no rounded corners drawn),
    // else nothing.
    PixelRect plainFill(const DrawCmd& cmd) const;

private:
    bool placeText(const DrawCmd& cmd, const TextCache::Entry*& entry, SDL_Rect& dst);
    void fill(int x, int y, int w, int h, SDL_Color c);
    bool tint(SDL_Texture* t, SDL_Color c) const;
    SDL_Color ink(SDL_Color c) const { return coverage_ ? SDL_Color{0, 0, 0, c.a} : c; }

    bool coverage_ = false;
    SDL_Renderer* renderer_;
    Viewport view_;
    TextCache text_;
    ShapeCache shapes_;
};

SDL_Color toSdl(Color c);

}  // namespace nb::sdl
