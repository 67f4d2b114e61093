#include "backends/web/share_sheet.h"

#include "scenes/style.h"

namespace nb::web {

RefRect ShareSheet::sheetRect() { return {40, 640, 640, 560}; }
RefRect ShareSheet::copyRect() { return {80, 980, 560, 96}; }
RefRect ShareSheet::closeRect() { return {560, 660, 100, 72}; }

void ShareSheet::open(const ShareRequest& request, bool fromKeyboard) {
    request_ = request;
    open_ = true;
    status_ = Status::Idle;
    focus_ = 0;
    ring_ = fromKeyboard;
}

void ShareSheet::close() {
    open_ = false;
    status_ = Status::Idle;
}

void ShareSheet::copyFinished(bool ok) {
    if (!open_ || status_ != Status::Copying) return;
    status_ = ok ? Status::Copied : Status::Failed;
}

void ShareSheet::press(int button) {
    if (button == 1) {
        close();
        return;
    }
    status_ = Status::Copying;
    if (copy_) copy_(request_.combined());
}

bool ShareSheet::handlePointer(Vec2 p) {
    if (!open_) return false;
    ring_ = false;
    if (copyRect().contains(p))
        press(0);
    else if (closeRect().contains(p) || !sheetRect().contains(p))
        press(1);  // a tap beside the sheet dismisses it, as on a phone
    return true;
}

bool ShareSheet::handleKey(Key k) {
    if (!open_) return false;
    switch (k) {
        case Key::Escape: close(); break;
        case Key::Tab:
        case Key::BackTab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (ring_) focus_ = 1 - focus_;
            ring_ = true;
            break;
        case Key::Enter:
        case Key::Space:
            if (!ring_) {
                ring_ = true;
                break;
            }
            press(focus_);
            break;
        default: break;
    }
    return true;
}

void ShareSheet::appendOverlay(DrawList& list) const {
    if (!open_) return;
    addRect(list, {0, 0, kRefWidth, kRefHeight}, style::kShade);
    const RefRect s = sheetRect();
    addRect(list, s, style::kPaper, 36);
    addText(list, {s.x + 40, s.y + 28, 400, 72}, request_.chooserTitle.empty() ? "Share Via" : request_.chooserTitle,
            style::kHeading, style::kInk, true, Align::Left);
    const RefRect x = closeRect();
    addText(list, x, "\xC3\x97", 56, style::kInk);  // the multiplication sign as a close cross
    // What will be copied, so a player whose browser refuses the clipboard can still read it.
    const RefRect preview{s.x + 40, s.y + 120, s.w - 80, 200};
    addRect(list, preview, Color::rgb(0xe9e5da), 20);
    addText(list, {preview.x + 24, preview.y + 12, preview.w - 48, 110}, request_.subject, style::kSmall,
            style::kInk, false, Align::Left);
    addText(list, {preview.x + 24, preview.y + 124, preview.w - 48, 60}, request_.text, style::kSmall,
            Color::rgb(0x2a5db0), false, Align::Left);
    const RefRect c = copyRect();
    addRect(list, c, status_ == Status::Copying ? Color::rgb(0xc9d1ea) : style::kAmber, 28);
    addText(list, c, kCopyLabel, style::kBody, style::kInk, true);
    const RefRect line{s.x + 40, c.y + c.h + 16, s.w - 80, 80};
    if (status_ == Status::Copied)
        addText(list, line, kCopied, style::kSmall, Color::rgb(0x1f7a52), true);
    else if (status_ == Status::Failed)
        addText(list, line, kCopyFailed, style::kSmall, Color::rgb(0xb23a2e), true);
    if (ring_) {
        const RefRect r = focus_ == 0 ? copyRect() : closeRect();
        addRing(list, r.grown(12), 40, 5, style::kInk);
    }
}

}  // namespace nb::web
