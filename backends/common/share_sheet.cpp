#include "backends/common/share_sheet.h"

namespace nb::backend {

void ShareSheetModel::open(const ShareRequest& request, bool fromKeyboard) {
    request_ = request;
    open_ = true;
    status_ = Status::Idle;
    focus_ = Control::Copy;
    ring_ = fromKeyboard;
}

void ShareSheetModel::close() {
    open_ = false;
    status_ = Status::Idle;
}

void ShareSheetModel::copyFinished(bool ok) {
    if (!open_ || status_ != Status::Copying) return;
    status_ = ok ? Status::Copied : Status::Failed;
    if (ok) ++copies_;
}

void ShareSheetModel::press(Control c) {
    if (!open_) return;
    focus_ = c;
    if (c == Control::Close) {
        close();
        return;
    }
    status_ = Status::Copying;
    if (copy_) copy_(request_.combined());
}

bool ShareSheetModel::handlePointer(Vec2 p) {
    if (!open_) return false;
    ring_ = false;
    if (layout_.copy.contains(p))
        press(Control::Copy);
    else if (layout_.close.contains(p) || !layout_.sheet.contains(p))
        press(Control::Close);
    return true;
}

bool ShareSheetModel::handleKey(Key k) {
    if (!open_) return false;
    switch (k) {
        case Key::Escape: close(); break;
        case Key::Move:
            if (ring_) moveFocus();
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

}  // namespace nb::backend
