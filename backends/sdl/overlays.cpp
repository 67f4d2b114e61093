#include "backends/sdl/overlays.h"

#include <algorithm>
#include <cmath>

namespace nb::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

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

void addRect(DrawList& list, const RefRect& r, Color c, float radius) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.x = r.x;
    d.y = r.y;
    d.w = r.w;
    d.h = r.h;
    d.radius = std::min(radius, std::min(r.w, r.h) / 2);
    d.color = c;
    list.push_back(std::move(d));
}

void addCircle(DrawList& list, Vec2 c, float radius, Color color) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Circle;
    d.x = c.x - radius;
    d.y = c.y - radius;
    d.w = d.h = radius * 2;
    d.color = color;
    list.push_back(std::move(d));
}

void addText(DrawList& list, const RefRect& r, std::string text, float size, Color c, bool bold,
             Align align) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.x = r.x;
    d.y = r.y;
    d.w = r.w;
    d.h = r.h;
    d.text = std::move(text);
    d.fontSize = size;
    d.color = c;
    d.bold = bold;
    d.align = align;
    list.push_back(std::move(d));
}

void addRing(DrawList& list, const RefRect& r, float radius, float t, Color c) {
    radius = std::clamp(radius, t, std::min(r.w, r.h) / 2);
    // Straight sides, then each corner as a run of dots along its arc.
    addRect(list, {r.x + radius, r.y, r.w - 2 * radius, t}, c);
    addRect(list, {r.x + radius, r.y + r.h - t, r.w - 2 * radius, t}, c);
    addRect(list, {r.x, r.y + radius, t, r.h - 2 * radius}, c);
    addRect(list, {r.x + r.w - t, r.y + radius, t, r.h - 2 * radius}, c);
    const float mid = radius - t / 2;
    const int dots = std::max(4, int(std::ceil(mid * kPi / 2 / (t / 3))));
    const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        const float from = -kPi / 2 + k * kPi / 2;
        for (int i = 0; i <= dots; ++i) {
            const float a = from + (kPi / 2) * float(i) / float(dots);
            addCircle(list, {centers[k].x + std::cos(a) * mid, centers[k].y + std::sin(a) * mid},
                      t / 2, c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
const std::vector<RefRect>& MuteButton::spots() {
    // Above the banner band (which starts at 1180) in the bottom-left corner; then the top-left
    // corner, then the right-hand ones (the score bar lives top right, so that one comes last).
    static const std::vector<RefRect> s{{8, 1112, kSize, kSize},
                                        {8, 8, kSize, kSize},
                                        {kRefWidth - 8 - kSize, 1112, kSize, kSize},
                                        {kRefWidth - 8 - kSize, 8, kSize, kSize}};
    return s;
}

bool MuteButton::place(const std::vector<RefRect>& inputs) {
    const RefRect* chosen = &spots().front();
    for (const RefRect& s : spots()) {
        const RefRect margin{s.x - 4, s.y - 4, s.w + 8, s.h + 8};
        if (std::none_of(inputs.begin(), inputs.end(),
                         [&](const RefRect& r) { return r.overlaps(margin); })) {
            chosen = &s;
            break;
        }
    }
    const bool moved = chosen->x != rect_.x || chosen->y != rect_.y;
    rect_ = *chosen;
    return moved;
}

void MuteButton::append(DrawList& list, bool focused) const {
    const RefRect& r = rect_;
    addRect(list, r, Color::rgb(0x283259, 0.88f), 16);
    const float x = r.x, cy = r.y + r.h / 2;
    const Color ink = muted_ ? kMuted : kPaper;
    // The speaker: a small box and a cone widening to the right.
    addRect(list, {x + 13, cy - 6, 8, 12}, ink, 2);
    for (int i = 0; i < 10; ++i) {
        const float half = 6 + i * 0.9f;
        addRect(list, {x + 20 + i, cy - half, 1.4f, half * 2}, ink);
    }
    if (muted_) {
        // A cross where the sound waves would be.
        for (int i = -5; i <= 5; ++i) {
            const float d = float(i) * 1.6f;
            addCircle(list, {x + 40 + d, cy + d}, 1.9f, kCoral);
            addCircle(list, {x + 40 + d, cy - d}, 1.9f, kCoral);
        }
    } else {
        for (float radius : {8.0f, 15.0f}) {
            for (int i = -6; i <= 6; ++i) {
                const float a = float(i) / 6 * (kPi / 4);
                addCircle(list, {x + 31 + std::cos(a) * radius, cy + std::sin(a) * radius}, 1.6f, ink);
            }
        }
    }
    if (focused) addRing(list, {r.x - 6, r.y - 6, r.w + 12, r.h + 12}, 22, 4, kPaper);
}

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
std::string ShareSheet::clipboardText(const ShareRequest& r) {
    std::string s = r.subject;
    if (!s.empty() && s.back() != '\n') s += '\n';
    return s + r.text;
}

void ShareSheet::open(const ShareRequest& request) {
    request_ = request;
    status_.clear();
    focus_ = Control::Copy;
}

void ShareSheet::close() {
    request_.reset();
    status_.clear();
}

bool ShareSheet::copy() {
    if (!request_) return false;
    const bool ok = clipboard_ && clipboard_(clipboardText(*request_));
    if (ok) {
        ++copies_;
        status_ = "Copied. Paste it anywhere to invite a friend.";
    } else {
        status_ = "The clipboard could not be reached.";
    }
    return ok;
}

RefRect ShareSheet::sheetRect() const { return {24, 628, 672, 532}; }
RefRect ShareSheet::copyRect() const { return {56, 948, 608, 84}; }
RefRect ShareSheet::closeRect() const { return {56, 1080, 608, 60}; }

void ShareSheet::handlePointer(Vec2 p) {
    if (!request_) return;
    if (copyRect().contains(p)) press(Control::Copy);
    else if (closeRect().contains(p) || !sheetRect().contains(p)) press(Control::Close);
}

void ShareSheet::press(Control c) {
    focus_ = c;
    if (c == Control::Copy) copy();
    else close();
}

void ShareSheet::append(DrawList& list, bool showFocus) const {
    if (!request_) return;
    const ShareRequest& r = *request_;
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
    if (!status_.empty())
        addText(list, {s.x, 1036, s.w, 40}, status_, 24, copies_ > 0 ? kMint : kCoral);
    const RefRect x = closeRect();
    addRect(list, x, kQuiet, 22);
    addText(list, x, "Close", 28, kPaper, true);
    if (showFocus) {
        const RefRect f = focus_ == Control::Copy ? c : x;
        addRing(list, {f.x - 8, f.y - 8, f.w + 16, f.h + 16}, 30, 4, kPaper);
    }
}

}  // namespace nb::sdl
