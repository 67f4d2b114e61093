#pragma once
// What a backend draws over the game itself (focus ring, share sheet, notices): plain draw
// commands in reference space, so they go through the backend's own painter like the scene.
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "platform/player_options.h"

namespace nb::backend {

struct RefRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool overlaps(const RefRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    RefRect grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    bool operator==(const RefRect&) const = default;
};

// The player's choices that change how an overlay looks: high contrast is one pass over the
// overlay's commands (themedFrom), large text a layout of the overlay's own.
struct OverlayLook {
    bool highContrast = false;
    bool largeText = false;
};
// The high contrast theme over the commands from `first` on (what a backend drew over the
// game, whose own commands the engine has themed already), against everything under them.
void themeFrom(DrawList& list, std::size_t first, const OverlayLook& look);
inline OverlayLook overlayLook(const PlayerOptions& o) { return {o.highContrast, o.largeText}; }

// Where a control takes a press: its rectangle grown to at least kMinPress each way about its
// middle, as the game's inputs are (Engine::kMinTarget: 44 CSS pixels on the narrowest phone).
inline constexpr float kMinPress = 100;
RefRect pressArea(const RefRect& r);

// Empty rectangles add nothing.
void addRect(DrawList& list, const RefRect& r, Color c, float radius = 0);
void addCircle(DrawList& list, Vec2 center, float radius, Color c);
void addText(DrawList& list, const RefRect& r, std::string text, float size, Color c,
             bool bold = false, Align align = Align::Center);
// One line that never wraps, its type shrunk (with the engine's metrics) to fit `r`.
void addFittedText(DrawList& list, const RefRect& r, std::string text, float size, Color c,
                   bool bold = false, Align align = Align::Center);
// A web address broken into lines of at most `width` at `size`: after its slashes, dots,
// question marks and the like, never inside a word, unless one part alone is wider than a
// line. Painters would otherwise break it wherever the line ran out.
std::vector<std::string> linkLines(const std::string& link, float width, float size, bool bold = false);
// A ring of thickness `t` just inside `r`, its corners rounded by `radius`.
void addRing(DrawList& list, const RefRect& r, float radius, float t, Color c);

}  // namespace nb::backend
