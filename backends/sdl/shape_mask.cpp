/*
 * Rasterises by scanline: each pixel row is sampled along eight horizontal lines, the contours'
 * crossings with a line are sorted by x, and the stretches with non-zero winding add to a float
 * buffer that becomes bytes at the end.
 */
#include "backends/sdl/shape_mask.h"

#include <algorithm>
#include <cmath>

namespace nb::sdl {

std::vector<std::uint8_t> shapeCoverage(const VectorShape& shape, int w, int h) {
    std::vector<float> cover(std::size_t(std::max(w, 0)) * std::max(h, 0), 0.0f);
    if (w <= 0 || h <= 0) return {};
    // Sub-rows within each pixel row; across a row, spans of non-zero winding are added with
    // their exact horizontal extent, so edges come out smooth in both directions.
    constexpr int kRows = 8;
    struct Crossing {
        float x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int py = 0; py < h; ++py) {
        for (int sub = 0; sub < kRows; ++sub) {
            // Samples the middle of the sub-row, in the shape's unit space: with h = 2, the first
            // line lies at 0.5 / 8 / 2 = 0.03125.
            const float y = (float(py) + (float(sub) + 0.5f) / kRows) / float(h);
            xs.clear();
            for (const Contour& c : shape.contours) {
                for (std::size_t i = 0; i < c.size(); ++i) {
                    const Vec2 a = c[i], b = c[(i + 1) % c.size()];
                    // The half-open test counts a vertex lying on the line once, not twice, and
                    // skips horizontal edges, so the division below never meets zero.
                    if ((a.y <= y) == (b.y <= y)) continue;
                    const float t = (y - a.y) / (b.y - a.y);
                    xs.push_back({(a.x + t * (b.x - a.x)) * float(w), b.y > a.y ? 1 : -1});
                }
            }
            std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            float* row = &cover[std::size_t(py) * w];
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].dir;
                if (winding == 0) continue;
                const float x0 = std::clamp(xs[i].x, 0.0f, float(w)), x1 = std::clamp(xs[i + 1].x, 0.0f, float(w));
                if (x1 <= x0) continue;
                // A span ending at the right border has x1 == w, one past the row, hence the
                // limit.
                const int first = int(x0), last = std::min(int(x1), w - 1);
                for (int px = first; px <= last; ++px) {
                    const float inside = std::min(x1, float(px + 1)) - std::max(x0, float(px));
                    // A span from 1.25 to 3.5 gives pixels 1, 2 and 3 the widths 0.75, 1 and 0.5,
                    // each divided by 8.
                    if (inside > 0) row[px] += inside / kRows;
                }
            }
        }
    }
    std::vector<std::uint8_t> out(cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i)
        out[i] = std::uint8_t(std::lround(std::clamp(cover[i], 0.0f, 1.0f) * 255));
    return out;
}

}  // namespace nb::sdl
