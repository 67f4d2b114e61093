#include "backends/common/share_sheet.h"

#include <algorithm>
#include <vector>

#include "platform/palette.h"

namespace nb::backend {

namespace {

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \n\t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \n\t\r");
    return s.substr(b, e - b + 1);
}

// A focus ring as the game's buttons have it: just outside the control, the same thickness.
void ringAround(DrawList& list, const RefRect& r, float radius) {
    constexpr float gap = 7, t = 5;
    addRing(list, r.grown(gap + t), radius + gap + t, t, palette::kPaper);
}

}  // namespace

void ShareSheet::open(const ShareRequest& request, bool fromKeyboard) {
    request_ = request;
    open_ = true;
    status_ = Status::Idle;
    focus_ = Control::Copy;
    ring_ = fromKeyboard;
}

void ShareSheet::close() {
    open_ = false;
    status_ = Status::Idle;
}

void ShareSheet::copyFinished(bool ok) {
    if (!open_ || status_ != Status::Copying) return;
    status_ = ok ? Status::Copied : Status::Failed;
    if (ok) ++copies_;
}

std::string_view ShareSheet::statusText() const {
    switch (status_) {
        case Status::Copied: return kCopied;
        case Status::Failed: return kCopyFailed;
        case Status::Idle:
        case Status::Copying: return {};
    }
    return {};
}

void ShareSheet::press(Control c) {
    if (!open_) return;
    focus_ = c;
    if (c == Control::Close) {
        close();
        return;
    }
    status_ = Status::Copying;
    const std::optional<bool> done = copy_ ? copy_(request_.combined()) : std::optional<bool>(false);
    if (done) copyFinished(*done);
}

bool ShareSheet::handlePointer(Vec2 p) {
    if (!open_) return false;
    ring_ = false;
    if (kCopy.contains(p))
        press(Control::Copy);
    else if (kClose.contains(p) || !kSheet.contains(p))
        press(Control::Close);
    return true;
}

bool ShareSheet::handleKey(Key k) {
    if (!open_) return false;
    switch (k) {
        case Key::Escape: close(); break;
        case Key::Move:
            if (ring_) focus_ = focus_ == Control::Copy ? Control::Close : Control::Copy;
            ring_ = true;
            break;
        case Key::Press:
            if (!ring_) {
                ring_ = true;
                break;
            }
            press(focus_);
            break;
    }
    return true;
}

void ShareSheet::append(DrawList& list) const {
    if (!open_) return;
    using namespace palette;
    constexpr float kCopyRadius = 24, kCloseRadius = 22;
    // The game behind is dimmed all over, so it cannot be taken for live.
    addRect(list, {0, 0, kRefWidth, kRefHeight}, kShade);
    const RefRect& s = kSheet;
    addRect(list, {s.x, s.y + 8, s.w, s.h}, Color::rgb(0x05081a, 0.45f), 32);  // its shadow
    addRect(list, s, kCard, 32);
    addRect(list, {s.x + s.w / 2 - 40, s.y + 14, 80, 8}, kQuiet, 4);  // the sheet's grip
    addText(list, {s.x, s.y + 30, s.w, 60}, request_.chooserTitle.empty() ? "Share" : request_.chooserTitle, 40,
            kPaper, true);
    // What will be copied: the invitation and, under it, the link, so that a player whose
    // clipboard refuses can still read them.
    const RefRect well{56, s.y + 96, 608, 196};
    addRect(list, well, kWell, 18);
    addText(list, {well.x + 24, well.y + 18, well.w - 48, 104}, trimmed(request_.subject), 26, kPaper, false,
            Align::Left);
    // The link on at most two lines, broken only where an address breaks (after a slash, a dot),
    // its type a little smaller where two lines would not hold it.
    const RefRect link{well.x + 24, well.y + 126, well.w - 48, 56};
    float size = 22;
    std::vector<std::string> lines = linkLines(request_.text, link.w, size);
    while (lines.size() > 2 && size > 12) lines = linkLines(request_.text, link.w, size -= 1);
    const float lineH = link.h / float(std::max<std::size_t>(lines.size(), 2));
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        addFittedText(list, {link.x, link.y + lineH * float(i), link.w, lineH}, lines[i], size, kSky, false,
                      Align::Left);

    // While the clipboard has not answered, the button shows it is busy.
    addRect(list, kCopy, status_ == Status::Copying ? kMuted : kAmber, kCopyRadius);
    addText(list, kCopy, kCopyLabel, 30, kInk, true);
    // Between the copy and close buttons, clear of both focus rings: the short "Copied" line on
    // one line midway, the longer failure on two.
    if (status_ == Status::Copied)
        addFittedText(list, {s.x + 32, kCopy.y + kCopy.h + 26, s.w - 64, 40}, kCopied, 22, kMint);
    else if (status_ == Status::Failed)
        addText(list, {s.x + 32, kCopy.y + kCopy.h + 18, s.w - 64, 64}, kCopyFailed, 22, kCoral);
    addRect(list, kClose, kQuiet, kCloseRadius);
    addText(list, kClose, kCloseLabel, 28, kPaper, true);
    if (ringShown()) {
        if (focus_ == Control::Copy) ringAround(list, kCopy, kCopyRadius);
        else ringAround(list, kClose, kCloseRadius);
    }
}

}  // namespace nb::backend
