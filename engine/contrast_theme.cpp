#include "engine/contrast_theme.h"

#include <algorithm>
#include <cmath>

namespace nb {

namespace {

float channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

constexpr Color kBlack = Color::rgb(0x000000);
constexpr Color kWhite = Color::rgb(0xffffff);
// Below this a surface counts as dark and turns black; at or above it, it is light enough for
// black text at 7:1 (luminance 0.3) once raised to kLightFloor.
constexpr float kDarkBelow = 0.2f;
constexpr float kLightFloor = 0.32f;
// A tint this faint is decoration (glows, a table's shadow, an empty heart's socket): it goes.
constexpr float kDecorationAlpha = 0.5f;
constexpr float kEdge = 3;

bool covers(const DrawCmd& c, float x, float y) {
    if (c.kind == DrawCmd::Kind::Circle) {
        const float r = std::min(c.w, c.h) / 2, dx = x - (c.x + c.w / 2), dy = y - (c.y + c.h / 2);
        return dx * dx + dy * dy <= r * r;
    }
    return x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
}

bool surface(const DrawCmd& c) { return c.kind == DrawCmd::Kind::Rect || c.kind == DrawCmd::Kind::Circle; }

bool fullScreen(const DrawCmd& c) { return c.x <= 0 && c.y <= 0 && c.w >= kRefWidth && c.h >= kRefHeight; }

// What the frame shows at a point under command `upTo`.
Color behind(const DrawList& list, std::size_t upTo, float x, float y) {
    Color bg = kBlack;
    for (std::size_t i = 0; i < upTo; ++i)
        if (surface(list[i]) && list[i].color.a > 0 && covers(list[i], x, y)) bg = over(list[i].color, bg);
    return bg;
}

// Lighter, toward white, until black text stands at 7:1 on it.
Color raised(Color c) {
    for (int i = 0; i < 20 && relativeLuminance(c) < kLightFloor; ++i)
        c = {c.r + (1 - c.r) * 0.15f, c.g + (1 - c.g) * 0.15f, c.b + (1 - c.b) * 0.15f, c.a};
    return c;
}

// Its own colour if that stands out enough, else black or white, whichever stands out more.
Color legible(Color ink, Color bg) {
    const Color solid{ink.r, ink.g, ink.b, 1};
    if (contrastRatio(solid, bg) >= kHighContrast) return solid;
    return contrastRatio(kBlack, bg) >= contrastRatio(kWhite, bg) ? kBlack : kWhite;
}

bool isDie(const DrawCmd& c) { return c.kind == DrawCmd::Kind::Sprite && c.text.rfind("die-", 0) == 0; }

bool isInput(const DrawCmd& c) { return c.source && (c.source->get<Button>() || c.source->get<TapTarget>()); }

}  // namespace

float relativeLuminance(Color c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

void applyHighContrast(DrawList& list, std::size_t first) {
    if (first >= list.size()) return;
    DrawList out(list.begin(), list.begin() + std::ptrdiff_t(first));
    out.reserve(list.size() + 8);
    for (std::size_t i = first; i < list.size(); ++i) {
        DrawCmd c = list[i];
        if (surface(c)) {
            if (fullScreen(c)) {
                // Backdrops, shades and the covering fade: black, each as see-through as it was.
                c.color = {0, 0, 0, c.color.a};
            } else if (c.color.a < kDecorationAlpha) {
                continue;
            } else if (relativeLuminance(c.color) < kDarkBelow) {
                if (isInput(c) || c.radius > 0) {
                    // A dark card or button on black keeps its shape by a white edge.
                    DrawCmd edge = c;
                    edge.x -= kEdge;
                    edge.y -= kEdge;
                    edge.w += 2 * kEdge;
                    edge.h += 2 * kEdge;
                    edge.radius = c.radius > 0 ? c.radius + kEdge : 0;
                    edge.color = kWhite;
                    out.push_back(edge);
                }
                c.color = kBlack;
            } else {
                c.color = raised({c.color.r, c.color.g, c.color.b, 1});
            }
            out.push_back(std::move(c));
            continue;
        }
        if (c.color.a < kDecorationAlpha) continue;  // a text's soft shadow, an empty socket
        if (!isDie(c)) {
            // Text and symbols (hearts, icons, marks): against the middle and the corners of
            // their box, whichever stands out least.
            const float xs[3] = {c.x + c.w * 0.15f, c.x + c.w / 2, c.x + c.w * 0.85f};
            const float ys[3] = {c.y + c.h * 0.2f, c.y + c.h / 2, c.y + c.h * 0.8f};
            Color ink{c.color.r, c.color.g, c.color.b, 1};
            for (float y : ys)
                for (float x : xs) ink = legible(ink, behind(out, out.size(), x, y));
            // A second pass: a choice made for one point must hold for the others too.
            for (float y : ys)
                for (float x : xs) ink = legible(ink, behind(out, out.size(), x, y));
            c.color = ink;
        } else {
            c.color.a = 1;
        }
        out.push_back(std::move(c));
    }
    list = std::move(out);
}

}  // namespace nb
