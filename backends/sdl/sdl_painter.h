#pragma once
// Rasterises the draw list with an SDL renderer: shapes as triangle geometry with a one-pixel
// soft edge (smooth on the hardware and the software renderer alike), text through SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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
};

class SdlPainter final : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);

    void setViewport(const Viewport& v) { view_ = v; }
    const Viewport& viewport() const { return view_; }
    // Fills the whole output (the letterbox bars) and then the reference area.
    void clear(Color bars, Color stage);
    void endFrame() { text_.endFrame(); }
    void resetDevice() { text_.clear(); }
    TextCache& textCache() { return text_; }

    void roundRect(float x, float y, float w, float h, float radius, Color c) override;
    void circle(float cx, float cy, float r, Color c) override;
    void text(const DrawCmd& cmd) override;

private:
    // A convex outline in pixels around its centre: solid inside, fading over one pixel out.
    void fillOutline(float cx, float cy, SDL_Color color);
    void addArc(float cx, float cy, float r, float from, float to, int segments);

    SDL_Renderer* renderer_;
    Viewport view_;
    TextCache text_;
    std::vector<SDL_FPoint> outline_;   // the shape's edge, counter-clockwise
    std::vector<SDL_FPoint> normals_;   // outward unit normals at each edge point
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

SDL_Color toSdl(Color c);

}  // namespace nb::sdl
