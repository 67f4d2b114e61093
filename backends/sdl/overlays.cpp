#include "backends/sdl/overlays.h"

#include <algorithm>

#include "platform/palette.h"

namespace nb::sdl {

using namespace palette;

namespace {

// Lines a text needs in a box `width` wide at `size` (DejaVu Sans runs about 0.56 em a letter).
int estimateLines(const std::string& text, float width, float size) {
    const int perLine = std::max(1, int(width / (size * 0.56f)));
    int lines = 0, run = 0;
    for (char c : text + "\n") {
        if (c == '\n') {
            lines += std::max(1, (run + perLine - 1) / perLine);
            run = 0;
        } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
            ++run;  // count letters, not UTF-8 continuation bytes
        }
    }
    return lines;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
void NoticeBanner::push(std::string text) {
    if (std::find(queue_.begin(), queue_.end(), text) == queue_.end()) queue_.push_back(std::move(text));
}

void NoticeBanner::dismiss() {
    if (!queue_.empty()) queue_.erase(queue_.begin());
}

RefRect NoticeBanner::rect() const {
    if (queue_.empty()) return {};
    const int lines = std::min(estimateLines(current(), 560, 24), 10);
    return {16, 16, 688, lines * 30.0f + 40};
}

RefRect NoticeBanner::closeRect() const {
    const RefRect r = rect();
    return {r.x + r.w - 64, r.y + 8, 56, 56};
}

void NoticeBanner::append(DrawList& list) const {
    if (queue_.empty()) return;
    const RefRect r = rect();
    addRect(list, {r.x, r.y + 6, r.w, r.h}, Color{kShade.r, kShade.g, kShade.b, 0.5f}, 20);  // its shadow
    addRect(list, r, kCard, 20);
    addRect(list, {r.x + 10, r.y + 14, 8, r.h - 28}, kCoral, 4);
    addText(list, {r.x + 36, r.y + 20, 560, r.h - 40}, current(), 24, kPaper, false, Align::Left);
    const RefRect c = closeRect();
    addCircle(list, c.center(), 22, kQuiet);
    addText(list, c, "\xc3\x97", 34, kPaper, true);  // ×
}

}  // namespace nb::sdl
