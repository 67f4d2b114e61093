/*
 * Queues short messages and draws the front one as a card over a shaded screen. The card's height
 * follows from an estimate of the wrapped lines, so it is known without rendering text. rect()
 * works out that geometry afresh on each call, and closeRect() and append() both build on it, so
 * the button's rectangle matches the drawn one. current() reads the queue's front and needs a
 * non-empty queue.
 */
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
            // Rounds up, and an empty line still counts as one: at width 560 and size 26, perLine
            // is 38, so 40 letters take 2 lines.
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
    // A text already waiting or on show is dropped; once dismissed it can be queued again.
    if (std::find(queue_.begin(), queue_.end(), text) == queue_.end()) queue_.push_back(std::move(text));
}

void NoticeBanner::dismiss() {
    if (!queue_.empty()) queue_.erase(queue_.begin());
}

namespace {
constexpr float kNoticeTextWidth = 560;
constexpr float kNoticeLine = 34;
constexpr float kNoticeOkHeight = 88;
}  // namespace

RefRect NoticeBanner::rect() const {
    if (queue_.empty()) return {};
    const float k = scale();
    const int lines = std::min(estimateLines(current(), kNoticeTextWidth, 26 * k), large_ ? 16 : 12);
    // Three lines at normal size give 56 + 102 + 24 + 88 + 32 = 302, so the card starts at 600 -
    // 151 = 449.
    const float h = 56 + float(lines) * kNoticeLine * k + 24 + kNoticeOkHeight + 32;
    // Centred on the stage, below the corner of the game's own buttons.
    return {40, std::max(140.0f, 600 - h / 2), 640, h};
}

RefRect NoticeBanner::closeRect() const {
    const RefRect r = rect();
    return {r.x + r.w / 2 - 130, r.y + r.h - 32 - kNoticeOkHeight, 260, kNoticeOkHeight};
}

void NoticeBanner::append(DrawList& list) const {
    if (queue_.empty()) return;
    addRect(list, {0, 0, kRefWidth, kRefHeight}, kShade);
    const RefRect r = rect();
    addRect(list, {r.x, r.y + 8, r.w, r.h}, Color::rgb(0x05081a, 0.45f), 28);
    addRect(list, r, kCard, 28);
    addRect(list, {r.x + 24, r.y + 28, 8, r.h - 56 - kNoticeOkHeight - 24}, kCoral, 4);
    const float textH = r.h - 56 - 24 - kNoticeOkHeight - 32;
    addText(list, {r.x + 52, r.y + 28, kNoticeTextWidth, textH}, current(), 26 * scale(), kPaper, false, Align::Left);
    const RefRect ok = closeRect();
    addRect(list, ok, kAmber, 30);
    addText(list, ok, "OK", 34 * scale(), kInk, true);
}

}  // namespace nb::sdl
