#include "backends/sdl/overlays.h"

#include <algorithm>
#include <cmath>

namespace nb::sdl {

namespace {

// The game's palette, so the backend's pieces sit well next to the scenes.
constexpr Color kInk = Color::rgb(0x1d2440);
constexpr Color kPaper = Color::rgb(0xfdfbf5);
constexpr Color kMuted = Color::rgb(0xb9c2e0);
constexpr Color kAmber = Color::rgb(0xffb627);
constexpr Color kSky = Color::rgb(0x5cc8ff);
constexpr Color kCoral = Color::rgb(0xff7a6b);
constexpr Color kMint = Color::rgb(0x6fe3b5);
constexpr Color kShade = Color::rgb(0x0b1024, 0.72f);
constexpr Color kCard = Color::rgb(0x283259);
constexpr Color kWell = Color::rgb(0x1d2440);
constexpr Color kQuiet = Color::rgb(0x3a4678);

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \n\t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \n\t\r");
    return s.substr(b, e - b + 1);
}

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
    addRect(list, {r.x, r.y + 6, r.w, r.h}, Color::rgb(0x0b1024, 0.5f), 20);
    addRect(list, r, kCard, 20);
    addRect(list, {r.x + 10, r.y + 14, 8, r.h - 28}, kCoral, 4);
    addText(list, {r.x + 36, r.y + 20, 560, r.h - 40}, current(), 24, kPaper, false, Align::Left);
    const RefRect c = closeRect();
    addCircle(list, c.center(), 22, kQuiet);
    addText(list, c, "\xc3\x97", 34, kPaper, true);  // ×
}

// ---------------------------------------------------------------------------------------------
ShareSheet::ShareSheet(Clipboard clipboard)
    : clipboard_(std::move(clipboard)),
      model_({sheetRect(), copyRect(), closeRect()},
             [this](const std::string& text) { model_.copyFinished(clipboard_ && clipboard_(text)); }) {}

bool ShareSheet::copy() {
    if (!isOpen()) return false;
    model_.press(Control::Copy);
    return model_.status() == backend::ShareSheetModel::Status::Copied;
}

const std::string& ShareSheet::status() const {
    static const std::string none, copied = "Copied. Paste it anywhere to invite a friend.",
                                   failed = "The clipboard could not be reached.";
    switch (model_.status()) {
        case backend::ShareSheetModel::Status::Copied: return copied;
        case backend::ShareSheetModel::Status::Failed: return failed;
        default: return none;
    }
}

void ShareSheet::append(DrawList& list, bool showFocus) const {
    if (!isOpen()) return;
    const ShareRequest& r = model_.request();
    addRect(list, {0, 0, kRefWidth, kRefHeight}, kShade);
    const RefRect s = sheetRect();
    addRect(list, {s.x, s.y + 8, s.w, s.h}, Color::rgb(0x05081a, 0.45f), 32);
    addRect(list, s, kCard, 32);
    addRect(list, {s.x + s.w / 2 - 40, s.y + 14, 80, 8}, kQuiet, 4);  // the sheet's grip
    addText(list, {s.x, s.y + 34, s.w, 60}, r.chooserTitle.empty() ? "Share" : r.chooserTitle, 40,
            kPaper, true);
    // What will be shared: the invitation and, under it, the link.
    const RefRect well{56, 728, 608, 196};
    addRect(list, well, kWell, 18);
    addText(list, {well.x + 24, well.y + 18, well.w - 48, 104}, trimmed(r.subject), 26, kPaper,
            false, Align::Left);
    addText(list, {well.x + 24, well.y + 130, well.w - 48, 48}, r.text, 22, kSky, false, Align::Left);

    const RefRect c = copyRect();
    addRect(list, c, kAmber, 24);
    addText(list, c, "Copy invitation and link", 30, kInk, true);
    if (!status().empty())
        addText(list, {s.x, 1036, s.w, 40}, status(), 24,
                model_.status() == backend::ShareSheetModel::Status::Copied ? kMint : kCoral);
    const RefRect x = closeRect();
    addRect(list, x, kQuiet, 22);
    addText(list, x, "Close", 28, kPaper, true);
    if (showFocus) {
        const RefRect f = focus() == Control::Copy ? c : x;
        addRing(list, {f.x - 8, f.y - 8, f.w + 16, f.h + 16}, 30, 4, kPaper);
    }
}

}  // namespace nb::sdl
