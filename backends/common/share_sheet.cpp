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

const ShareSheet::Layout& ShareSheet::layout(bool largeText) {
    static const Layout kGameSize{
        .sheet = kSheet,
        .title = {kSheet.x, kSheet.y + 30, kSheet.w, 60},
        .well = {56, kSheet.y + 96, 608, 196},
        .subject = {80, kSheet.y + 114, 560, 104},
        .link = {80, kSheet.y + 222, 560, 56},
        .copy = kCopy,
        // Between the copy and close buttons, clear of both focus rings.
        .status = {kSheet.x + 32, kCopy.y + kCopy.h + 18, kSheet.w - 64, 64},
        .close = kClose,
        .titleSize = 40, .subjectSize = 26, .linkSize = 22, .copySize = 30, .statusSize = 22, .closeSize = 28,
        .linkLines = 2};
    // Half as large again: the sheet rises to take the room, the link may take three lines and
    // the answer under the copy button too.
    static const Layout kLarge{
        .sheet = {24, 356, 672, 904},
        .title = {24, 386, 672, 84},
        .well = {56, 480, 608, 378},
        .subject = {80, 498, 560, 200},
        .link = {80, 706, 560, 134},
        .copy = {56, 890, 608, 110},
        .status = {56, 1016, 608, 128},
        .close = {56, 1156, 608, 86},
        .titleSize = 60, .subjectSize = 39, .linkSize = 33, .copySize = 45, .statusSize = 33, .closeSize = 42,
        .linkLines = 3};
    return largeText ? kLarge : kGameSize;
}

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

void ShareSheet::focusOn(Control c) {
    if (!open_) return;
    focus_ = c;
    ring_ = true;
}

bool ShareSheet::handlePointer(Vec2 p) {
    if (!open_) return false;
    ring_ = false;
    const Layout& l = layout();
    if (copyArea().contains(p))
        press(Control::Copy);
    else if (closeArea().contains(p) || !l.sheet.contains(p))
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
    const Layout& l = layout();
    const std::size_t first = list.size();
    // The game behind is dimmed all over, so it cannot be taken for live.
    addRect(list, {0, 0, kRefWidth, kRefHeight}, kShade);
    const RefRect& s = l.sheet;
    addRect(list, {s.x, s.y + 8, s.w, s.h}, Color::rgb(0x05081a, 0.45f), 32);  // its shadow
    addRect(list, s, kCard, 32);
    addRect(list, {s.x + s.w / 2 - 40, s.y + 14, 80, 8}, kQuiet, 4);  // the sheet's grip
    addText(list, l.title, request_.chooserTitle.empty() ? "Share" : request_.chooserTitle, l.titleSize, kPaper,
            true);
    // What will be copied: the invitation and, under it, the link, so that a player whose
    // clipboard refuses can still read them.
    addRect(list, l.well, kWell, 18);
    addText(list, l.subject, trimmed(request_.subject), l.subjectSize, kPaper, false, Align::Left);
    // The link on at most two lines (three in large text), broken only where an address breaks
    // (after a slash, a dot), its type a little smaller where those would not hold it.
    const RefRect& link = l.link;
    const std::size_t most = std::size_t(l.linkLines);
    float size = l.linkSize;
    std::vector<std::string> lines = linkLines(request_.text, link.w, size);
    while (lines.size() > most && size > 12) lines = linkLines(request_.text, link.w, size -= 1);
    const float lineH = link.h / float(std::max(lines.size(), most));
    for (std::size_t i = 0; i < lines.size() && i < most; ++i)
        addFittedText(list, {link.x, link.y + lineH * float(i), link.w, lineH}, lines[i], size, kSky, false,
                      Align::Left);

    // While the clipboard has not answered, the button shows it is busy.
    addRect(list, l.copy, status_ == Status::Copying ? kMuted : kAmber, kCopyRadius);
    addText(list, l.copy, kCopyLabel, l.copySize, kInk, true);
    // The short "Copied" line on one line midway, the longer failure on two (three in large
    // text).
    const RefRect& st = l.status;
    if (status_ == Status::Copied && !look_.largeText)
        addFittedText(list, {st.x, st.y + 8, st.w, 40}, kCopied, l.statusSize, kMint);
    else if (status_ == Status::Copied)
        addText(list, st, kCopied, l.statusSize, kMint);
    else if (status_ == Status::Failed)
        addText(list, st, kCopyFailed, l.statusSize, kCoral);
    addRect(list, l.close, kQuiet, kCloseRadius);
    addText(list, l.close, kCloseLabel, l.closeSize, kPaper, true);
    if (ringShown()) {
        if (focus_ == Control::Copy) ringAround(list, l.copy, kCopyRadius);
        else ringAround(list, l.close, kCloseRadius);
    }
    themeFrom(list, first, look_);
}

}  // namespace nb::backend
