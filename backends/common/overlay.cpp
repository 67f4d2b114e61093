/*
 * Turns rectangles, circles, rings and text in reference space into draw commands appended to the
 * caller's list, so call order is paint order. The ring is assembled from the rectangle and circle
 * helpers, and fitted text is plain text with its size worked out first. An overlay notes the
 * list's size before it draws and hands that index to the contrast pass at the end, which leaves
 * the game's commands before it alone. Measuring a link and growing a press area draw nothing.
 */
#include "backends/common/overlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/contrast_theme.h"
#include "engine/engine.h"
#include "engine/text_fit.h"

namespace nb::backend {

static_assert(kMinPress == Engine::kMinTarget, "an overlay's control takes a press like a game's input");

// Growth is shared equally by both sides, so the middle stays put: the sheet's close button, 56
// high at y 1090, takes presses from y 1068 over a height of 100, while its width of 608 is kept.
RefRect pressArea(const RefRect& r) {
    const float w = std::max(r.w, kMinPress), h = std::max(r.h, kMinPress);
    return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

void themeFrom(DrawList& list, std::size_t first, const OverlayLook& look) {
    if (look.highContrast) applyHighContrast(list, first);
}

void addRect(DrawList& list, const RefRect& r, Color c, float radius) {
    if (r.w <= 0 || r.h <= 0) return;
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.x = r.x;
    d.y = r.y;
    d.w = r.w;
    d.h = r.h;
    // A corner cannot be rounder than half the shorter side, so an oversized radius gives a pill
    // shape.
    d.radius = std::min(radius, std::min(r.w, r.h) / 2);
    d.color = c;
    list.push_back(std::move(d));
}

void addCircle(DrawList& list, Vec2 c, float radius, Color color) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Circle;
    d.x = c.x - radius;
    d.y = c.y - radius;
    d.w = d.h = 2 * radius;
    d.color = color;
    list.push_back(std::move(d));
}

void addText(DrawList& list, const RefRect& r, std::string text, float size, Color c, bool bold,
             Align align) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.x = r.x;
    d.y = r.y;
    d.w = r.w;
    d.h = r.h;
    d.text = std::move(text);
    d.fontSize = size;
    d.color = c;
    d.bold = bold;
    d.align = align;
    list.push_back(std::move(d));
}

// `t` must not exceed half the shorter side of `r`, since std::clamp needs its lower bound no
// greater than its upper.
void addRing(DrawList& list, const RefRect& r, float radius, float t, Color c) {
    constexpr float kPi = 3.14159265f;
    radius = std::clamp(radius, t, std::min(r.w, r.h) / 2);
    // Straight sides, then each corner as a run of overlapping dots along its arc.
    addRect(list, {r.x + radius, r.y, r.w - 2 * radius, t}, c);
    addRect(list, {r.x + radius, r.y + r.h - t, r.w - 2 * radius, t}, c);
    addRect(list, {r.x, r.y + radius, t, r.h - 2 * radius}, c);
    addRect(list, {r.x + r.w - t, r.y + radius, t, r.h - 2 * radius}, c);
    const float mid = radius - t / 2;
    // Dots sit at most a third of the thickness apart along the quarter arc, so the edge looks
    // smooth. With radius 36 and t 5, mid is 33.5 and the arc about 52.6, which gives 32 steps and
    // 33 dots a corner.
    const int dots = std::max(4, int(std::ceil(mid * kPi / 2 / (t / 3))));
    // Clockwise from the top right, matching the start angles below: with y growing downwards, -90
    // degrees points up, and each corner starts a quarter turn after the one before.
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        const float from = -kPi / 2 + float(k) * kPi / 2;
        for (int i = 0; i <= dots; ++i) {
            const float a = from + (kPi / 2) * float(i) / float(dots);
            addCircle(list, {centres[k].x + std::cos(a) * mid, centres[k].y + std::sin(a) * mid}, t / 2, c);
        }
    }
}

void addFittedText(DrawList& list, const RefRect& r, std::string text, float size, Color c, bool bold,
                   Align align) {
    // Measured before the text is moved into the command, as it may be empty afterwards.
    const float fitted = shrunkFontSize(text, size, bold, {r.w, r.h});
    addText(list, r, std::move(text), fitted, c, bold, align);
    if (!list.empty() && list.back().kind == DrawCmd::Kind::Text) list.back().oneLine = true;
}

std::vector<std::string> linkLines(const std::string& link, float width, float size, bool bold) {
    auto wide = [&](std::string_view s) { return textWidthEm(s, bold) * size; };
    // Parts end after a separator: "https://", "play.", "google.", "com/", "store/", ...
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i < link.size(); ++i) {
        part += link[i];
        const char c = link[i];
        const bool separator = c == '/' || c == '.' || c == '?' || c == '&' || c == '=' || c == '-' || c == '_' ||
                               c == '#' || c == ':';
        const bool nextIsSeparator = i + 1 < link.size() && link[i + 1] == '/';
        if (separator && !nextIsSeparator) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(part);
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& p : parts) {
        // Lines fill greedily: a part that would overflow starts the next line, and a first part
        // is taken whatever its width.
        if (!line.empty() && wide(line + p) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += p;
        // A part wider than a whole line has to break inside, where the line runs out.
        while (wide(line) > width && line.size() > 1) {
            // The longest prefix that fits, but at least one character, so each round shortens the
            // line and the loop ends even when `width` is tiny.
            std::size_t n = line.size() - 1;
            while (n > 1 && wide(std::string_view(line).substr(0, n)) > width) --n;
            lines.push_back(line.substr(0, n));
            line = line.substr(n);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace nb::backend
