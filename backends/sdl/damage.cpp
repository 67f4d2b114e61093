/*
 * Compares two draw lists command by command and turns the stretch between their common start and
 * common end into one rectangle to repaint. sameCommand decides equality for both the list
 * comparison and the trimming, so a field left out of it would not cause a repaint when it
 * changes.
 */
#include "backends/sdl/damage.h"

#include <algorithm>

namespace nb::sdl {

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

bool sameCommand(const DrawCmd& a, const DrawCmd& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.radius == b.radius && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.fontSize == b.fontSize &&
           a.align == b.align && a.bold == b.bold && a.oneLine == b.oneLine && a.text == b.text;
}

bool sameList(const DrawList& a, const DrawList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameCommand);
}

std::optional<PixelRect> damage(const DrawList& before, const DrawList& after, const Bounds& bounds) {
    std::size_t head = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && sameCommand(before[head], after[head])) ++head;
    if (head == before.size() && head == after.size()) return std::nullopt;
    // Capping the tail at shorter - head keeps the two runs from overlapping: going from A A to A
    // A A, head is 2 and tail stays 0, so just the third A is measured.
    std::size_t tail = 0;
    while (tail < shorter - head &&
           sameCommand(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    PixelRect r;
    for (std::size_t i = head; i < before.size() - tail; ++i) r.add(bounds(before[i]));
    for (std::size_t i = head; i < after.size() - tail; ++i) r.add(bounds(after[i]));
    return r;
}

}  // namespace nb::sdl
