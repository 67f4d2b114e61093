#include "engine/shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace nb {

namespace {

constexpr float kPi = 3.14159265358979f;

float signedArea(const Contour& c) {
    float a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Every contour turns the same way, so the non-zero rule makes their union.
Contour oriented(Contour c) {
    if (signedArea(c) < 0) std::reverse(c.begin(), c.end());
    return c;
}

Contour disc(Vec2 centre, float r, int steps = 20) {
    Contour c;
    for (int i = 0; i < steps; ++i) {
        const float a = 2 * kPi * float(i) / float(steps);
        c.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return oriented(std::move(c));
}

// A straight stroke from a to b, `width` wide, with round ends.
void stroke(VectorShape& s, Vec2 a, Vec2 b, float width) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len <= 0) {
        s.contours.push_back(disc(a, width / 2));
        return;
    }
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    s.contours.push_back(oriented({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}));
    s.contours.push_back(disc(a, width / 2));
    s.contours.push_back(disc(b, width / 2));
}

// An arc of a circle as a stroke: the waves of the speaker.
void arc(VectorShape& s, Vec2 centre, float r, float from, float to, float width) {
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        const float a0 = from + (to - from) * float(i) / steps, a1 = from + (to - from) * float(i + 1) / steps;
        stroke(s, {centre.x + r * std::cos(a0), centre.y + r * std::sin(a0)},
               {centre.x + r * std::cos(a1), centre.y + r * std::sin(a1)}, width);
    }
}

VectorShape heart() {
    // The classic heart curve, scaled into the square with a little margin.
    Contour c;
    const int steps = 72;
    for (int i = 0; i < steps; ++i) {
        const float t = 2 * kPi * float(i) / float(steps);
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // x in [-16, 16], y in [-17, 12] (y up): into 0.04..0.96 both ways, y flipped.
        c.push_back({0.5f + x / 16 * 0.46f, 0.04f + (12 - y) / 29 * 0.92f});
    }
    return {{oriented(std::move(c))}};
}

VectorShape check() {
    VectorShape s;
    stroke(s, {0.2f, 0.54f}, {0.42f, 0.76f}, 0.17f);
    stroke(s, {0.42f, 0.76f}, {0.82f, 0.26f}, 0.17f);
    return s;
}

VectorShape cross() {
    VectorShape s;
    stroke(s, {0.25f, 0.25f}, {0.75f, 0.75f}, 0.17f);
    stroke(s, {0.75f, 0.25f}, {0.25f, 0.75f}, 0.17f);
    return s;
}

VectorShape speaker(bool off) {
    VectorShape s;
    // The box and the cone widening to the right.
    s.contours.push_back(oriented({{0.14f, 0.38f}, {0.3f, 0.38f}, {0.3f, 0.62f}, {0.14f, 0.62f}}));
    s.contours.push_back(oriented({{0.26f, 0.38f}, {0.5f, 0.18f}, {0.5f, 0.82f}, {0.26f, 0.62f}}));
    if (off) {
        stroke(s, {0.62f, 0.36f}, {0.88f, 0.64f}, 0.09f);
        stroke(s, {0.88f, 0.36f}, {0.62f, 0.64f}, 0.09f);
    } else {
        arc(s, {0.5f, 0.5f}, 0.17f, -kPi / 4, kPi / 4, 0.08f);
        arc(s, {0.5f, 0.5f}, 0.33f, -kPi / 4, kPi / 4, 0.08f);
    }
    return s;
}

}  // namespace

VectorShape lineShape(Vec2 a, Vec2 b, float width, Vec2 origin, Vec2 size) {
    VectorShape s;
    stroke(s, a, b, width);
    for (Contour& c : s.contours)
        for (Vec2& p : c) p = {(p.x - origin.x) / size.x, (p.y - origin.y) / size.y};
    return s;
}

const VectorShape* vectorShape(std::string_view id) {
    static const std::map<std::string, VectorShape, std::less<>> shapes{
        {"heart", heart()},
        {"check", check()},
        {"cross", cross()},
        {"speaker", speaker(false)},
        {"speaker-off", speaker(true)},
    };
    auto it = shapes.find(id);
    return it == shapes.end() ? nullptr : &it->second;
}

}  // namespace nb
