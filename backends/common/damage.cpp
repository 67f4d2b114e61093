#include "backends/common/damage.h"

#include <algorithm>
#include <cmath>

namespace nb {

void PixelRect::add(const PixelRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::intersection(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

bool sameCommand(const DrawCmd& a, const DrawCmd& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.radius == b.radius && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.fontSize == b.fontSize &&
           a.align == b.align && a.bold == b.bold && a.oneLine == b.oneLine && a.text == b.text;
}

bool sameList(const DrawList& a, const DrawList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameCommand);
}

namespace {

// A rectangle that only grew or shrank at its right or bottom end (a draining time bar) looks
// the same up to that end, corners included while they keep their radius: only the strip from
// the nearer end, less a corner, to the farther one can change.
std::optional<DrawCmd> changedEnd(const DrawCmd& a, const DrawCmd& b) {
    if (a.kind != DrawCmd::Kind::Rect || b.kind != DrawCmd::Kind::Rect || a.x != b.x || a.y != b.y ||
        a.radius != b.radius || a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b ||
        a.color.a != b.color.a)
        return std::nullopt;
    const float r = std::max(a.radius, 0.0f);
    DrawCmd strip = a;
    if (a.h == b.h && a.w != b.w && std::min(a.w, b.w) >= 2 * r && a.h >= 2 * r) {
        strip.x = a.x + std::min(a.w, b.w) - r;
        strip.w = std::abs(a.w - b.w) + r;
        strip.radius = 0;
        return strip;
    }
    if (a.w == b.w && a.h != b.h && std::min(a.h, b.h) >= 2 * r && a.w >= 2 * r) {
        strip.y = a.y + std::min(a.h, b.h) - r;
        strip.h = std::abs(a.h - b.h) + r;
        strip.radius = 0;
        return strip;
    }
    return std::nullopt;
}

// The bounds of every command that differs. Equal runs at both ends are left out; between them
// the lists are walked together, commands that came or went found by looking a few commands
// ahead, so that one removed command does not count everything after it as changed. Any
// matching in order is right: what it leaves unmatched is repainted, with all it overlaps.
std::vector<PixelRect> changedBounds(std::span<const DrawCmd> before, std::span<const DrawCmd> after,
                                     const Bounds& bounds) {
    std::vector<PixelRect> out;
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && sameCommand(before[head], after[head])) ++head;
    if (head == before.size() && head == after.size()) return out;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           sameCommand(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    auto push = [&](const DrawCmd& c) {
        const PixelRect r = bounds(c);
        if (!r.empty()) out.push_back(r);
    };
    const std::size_t nb = before.size() - tail, na = after.size() - tail;
    constexpr std::size_t kLookAhead = 8;
    std::size_t i = head, j = head;
    while (i < nb && j < na) {
        if (sameCommand(before[i], after[j])) {
            ++i;
            ++j;
            continue;
        }
        std::size_t gone = 0, came = 0;
        for (std::size_t d = 1; d <= kLookAhead && !gone && !came; ++d) {
            if (i + d < nb && sameCommand(before[i + d], after[j])) gone = d;
            else if (j + d < na && sameCommand(before[i], after[j + d])) came = d;
        }
        if (gone) {
            for (; gone > 0; --gone) push(before[i++]);
        } else if (came) {
            for (; came > 0; --came) push(after[j++]);
        } else if (const std::optional<DrawCmd> end = changedEnd(before[i], after[j])) {
            push(*end);
            ++i;
            ++j;
        } else {
            push(before[i++]);
            push(after[j++]);
        }
    }
    for (; i < nb; ++i) push(before[i]);
    for (; j < na; ++j) push(after[j]);
    return out;
}

PixelRect joined(const PixelRect& a, const PixelRect& b) {
    PixelRect r = a;
    r.add(b);
    return r;
}

// Pixels repainted for nothing if a and b become one rectangle.
long long waste(const PixelRect& a, const PixelRect& b) {
    return joined(a, b).area() - a.area() - b.area() + a.intersection(b).area();
}

}  // namespace

std::optional<PixelRect> damage(const DrawList& before, const DrawList& after, const Bounds& bounds) {
    const std::vector<PixelRect> changed = changedBounds(before, after, bounds);
    if (changed.empty() && sameList(before, after)) return std::nullopt;
    PixelRect r;
    for (const PixelRect& c : changed) r.add(c);
    return r;
}

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects, std::size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    maxRects = std::max<std::size_t>(maxRects, 1);
    // A frame where much changed (a scene's first) is one rectangle; no pairing worth doing.
    constexpr std::size_t kMany = 24;
    if (rects.size() > kMany) {
        PixelRect all;
        for (const PixelRect& r : rects) all.add(r);
        return {all};
    }
    // Separate rectangles each cost a pass over the list; a few hundred pixels are cheaper.
    constexpr long long kCheapWaste = 32 * 32;
    for (;;) {
        std::size_t bi = 0, bj = 0;
        long long best = -1;
        bool overlap = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long w = waste(rects[i], rects[j]);
                const bool o = rects[i].overlaps(rects[j]);
                // Overlapping pairs go first (the result must not overlap), then the cheapest.
                if (best < 0 || (o && !overlap) || (o == overlap && w < best)) {
                    best = w;
                    bi = i;
                    bj = j;
                    overlap = o;
                }
            }
        if (best < 0) break;
        if (!overlap && best > kCheapWaste && rects.size() <= maxRects) break;
        rects[bi] = joined(rects[bi], rects[bj]);
        rects.erase(rects.begin() + std::ptrdiff_t(bj));
    }
    return rects;
}

std::vector<PixelRect> damageRegions(std::span<const DrawCmd> before, std::span<const DrawCmd> after,
                                     const Bounds& bounds, std::size_t maxRects) {
    return mergeRects(changedBounds(before, after, bounds), maxRects);
}

}  // namespace nb
