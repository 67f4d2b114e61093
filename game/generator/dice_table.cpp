#include "game/generator/dice_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nb {

namespace {
// Rounding in the candidates' sums must not make an exact fit look like a touch.
constexpr float kSlack = 1e-5f;

bool fits(const DiceTable& t, Vec2 at, float size, std::span<const PlacedDie> placed) {
    const PlacedDie die{at, size};
    for (const PlacedDie& p : placed)
        if (clearance(die, p) < t.gap - kSlack) return false;
    return true;
}
}  // namespace

float clearance(const PlacedDie& a, const PlacedDie& b) {
    const float half = (a.size + b.size) / 2;
    return std::max(std::fabs(a.centre.x - b.centre.x), std::fabs(a.centre.y - b.centre.y)) - half;
}

Vec2 freeSpot(const DiceTable& t, Vec2 drawn, float size, std::span<const PlacedDie> placed) {
    const Vec2 clamped{std::clamp(drawn.x, t.min.x, t.max.x), std::clamp(drawn.y, t.min.y, t.max.y)};
    if (fits(t, clamped, size, placed)) return clamped;

    // The free region is the range less one open square around each placed die. Its nearest
    // point to `drawn` lies where an edge of that region meets the drawn x or y, or at a
    // corner of two edges: every such point has coordinates from these lists.
    std::vector<float> xs{clamped.x, t.min.x, t.max.x};
    std::vector<float> ys{clamped.y, t.min.y, t.max.y};
    for (const PlacedDie& p : placed) {
        const float reach = (p.size + size) / 2 + t.gap;
        for (float s : {-1.0f, 1.0f}) {
            xs.push_back(p.centre.x + s * reach);
            ys.push_back(p.centre.y + s * reach);
        }
    }
    Vec2 best = clamped;
    float bestDistance = INFINITY;
    for (float y : ys) {
        if (y < t.min.y || y > t.max.y) continue;
        for (float x : xs) {
            if (x < t.min.x || x > t.max.x) continue;
            const float dx = x - drawn.x, dy = y - drawn.y;
            const float d = dx * dx + dy * dy;
            if (d < bestDistance && fits(t, {x, y}, size, placed)) {
                best = {x, y};
                bestDistance = d;
            }
        }
    }
    return best;
}

}  // namespace nb
