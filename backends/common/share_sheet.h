#pragma once
// The state of a backend's own share sheet, the stand-in for a phone's: which request it
// shows, whether the copy button worked, and which of its two controls the keyboard is on.
// While it is open it takes every tap and key. How it looks is each backend's own; it tells
// the model where its controls are.
#include <functional>
#include <string>

#include "backends/common/overlay.h"
#include "backends/common/share_bridge.h"

namespace nb::backend {

struct ShareSheetLayout {
    RefRect sheet, copy, close;
};

class ShareSheetModel {
public:
    // Starts writing the clipboard; the outcome comes back through copyFinished, at once or
    // later.
    using Copy = std::function<void(const std::string& text)>;
    ShareSheetModel(ShareSheetLayout layout, Copy copy) : layout_(layout), copy_(std::move(copy)) {}

    enum class Status { Idle, Copying, Copied, Failed };
    enum class Control { Copy, Close };
    enum class Key { Move, Press, Escape };

    // Opening from a key shows the focus ring on the copy button at once.
    void open(const ShareRequest& request, bool fromKeyboard = false);
    void close();
    bool isOpen() const { return open_; }
    // The request last opened (still there once closed).
    const ShareRequest& request() const { return request_; }
    Status status() const { return status_; }
    int copies() const { return copies_; }  // copies the clipboard took
    void copyFinished(bool ok);

    // Copy: the invitation and link go to the clipboard; Close: the sheet closes. The focus
    // follows the control pressed.
    void press(Control c);
    Control focus() const { return focus_; }
    void moveFocus() { focus_ = focus_ == Control::Copy ? Control::Close : Control::Copy; }
    bool ringShown() const { return open_ && ring_; }

    // True when the sheet took the tap (every tap while it is open). A tap beside the sheet
    // dismisses it, as on a phone. Hides the ring.
    bool handlePointer(Vec2 ref);
    // The first Move or Press shows the ring; later ones move it or press what it is on.
    bool handleKey(Key k);

    const ShareSheetLayout& layout() const { return layout_; }

private:
    ShareSheetLayout layout_;
    Copy copy_;
    ShareRequest request_;
    bool open_ = false;
    Status status_ = Status::Idle;
    int copies_ = 0;
    Control focus_ = Control::Copy;
    bool ring_ = false;
};

}  // namespace nb::backend
