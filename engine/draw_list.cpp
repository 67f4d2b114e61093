#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace nb {

namespace {

Color withAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

// Pip layout of a die face on a 3 x 3 grid.
void paintDie(int face, float x, float y, float w, float h, Color tint, Painter& p) {
    const float s = std::min(w, h);
    const float ox = x + (w - s) / 2, oy = y + (h - s) / 2;
    p.roundRect(ox + s * 0.03f, oy + s * 0.07f, s * 0.94f, s * 0.94f, s * 0.2f,
                withAlpha(Color::rgb(0x1b2a49), 0.25f * tint.a));
    p.roundRect(ox, oy, s * 0.94f, s * 0.94f, s * 0.2f, withAlpha(Color::rgb(0xfffdf7), tint.a));
    const Color pip = withAlpha(Color::rgb(0x27324a), tint.a);
    const float c = s * 0.47f, d = s * 0.25f, r = s * 0.085f;
    auto dot = [&](int gx, int gy) { p.circle(ox + c + gx * d, oy + c + gy * d, r, pip); };
    switch (face) {
        case 1: dot(0, 0); break;
        case 2: dot(-1, -1); dot(1, 1); break;
        case 3: dot(-1, -1); dot(0, 0); dot(1, 1); break;
        case 4: dot(-1, -1); dot(1, -1); dot(-1, 1); dot(1, 1); break;
        case 5: dot(-1, -1); dot(1, -1); dot(0, 0); dot(-1, 1); dot(1, 1); break;
        default:
            for (int gy : {-1, 0, 1}) { dot(-1, gy); dot(1, gy); }
            break;
    }
}

// "line-up-W" and "line-down-W": a line W units wide across its box, from the bottom left to
// the top right or from the top left to the bottom right; the box holds its round ends. The
// segments of a chart, of any slope, at one width.
void paintLine(const std::string& id, float x, float y, float w, float h, Color tint, Painter& p) {
    const bool up = id.rfind("line-up-", 0) == 0;
    const float width = std::max(0.5f, std::min({float(std::atof(id.c_str() + (up ? 8 : 10))), w, h}));
    const float r = width / 2;
    const Vec2 a{x + r, up ? y + h - r : y + r}, b{x + w - r, up ? y + r : y + h - r};
    const VectorShape shape = lineShape(a, b, width, {x, y}, {w, h});
    // What was rasterised depends on the box's shape too, not on the id and pixel size alone.
    const std::string key = id + " " + std::to_string(std::lround(w * 10)) + "x" + std::to_string(std::lround(h * 10));
    p.shape(key, shape, x, y, w, h, tint);
}

}  // namespace

void paintSprite(const std::string& id, float x, float y, float w, float h, Color tint,
                 Painter& p) {
    if (id.rfind("die-", 0) == 0) {
        paintDie(std::atoi(id.c_str() + 4), x, y, w, h, tint, p);
    } else if (id.rfind("line-up-", 0) == 0 || id.rfind("line-down-", 0) == 0) {
        paintLine(id, x, y, w, h, tint, p);
    } else if (const VectorShape* shape = vectorShape(id)) {
        // Square shapes, centred in their box.
        const float side = std::min(w, h);
        p.shape(id, *shape, x + (w - side) / 2, y + (h - side) / 2, side, side, tint);
    } else if (id == "pause") {
        const float s = std::min(w, h), bar = s * 0.26f, gap = s * 0.2f;
        const float x0 = x + (w - 2 * bar - gap) / 2, y0 = y + (h - s * 0.8f) / 2;
        p.roundRect(x0, y0, bar, s * 0.8f, bar * 0.3f, tint);
        p.roundRect(x0 + bar + gap, y0, bar, s * 0.8f, bar * 0.3f, tint);
    } else if (id == "dot") {
        p.circle(x + w / 2, y + h / 2, std::min(w, h) / 2, tint);
    } else {
        p.roundRect(x, y, w, h, std::min(w, h) * 0.2f, tint);
    }
}

void paint(const DrawCmd& c, Painter& p) {
    switch (c.kind) {
        case DrawCmd::Kind::Rect: p.roundRect(c.x, c.y, c.w, c.h, c.radius, c.color); break;
        case DrawCmd::Kind::Circle: p.circle(c.x + c.w / 2, c.y + c.h / 2, std::min(c.w, c.h) / 2, c.color); break;
        case DrawCmd::Kind::Text: p.text(c); break;
        case DrawCmd::Kind::Sprite: paintSprite(c.text, c.x, c.y, c.w, c.h, c.color, p); break;
    }
}

void paint(const DrawList& list, Painter& p) {
    for (const auto& c : list) paint(c, p);
}

}  // namespace nb
