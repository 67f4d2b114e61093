#pragma once
// The game's own share sheet, for browsers without Web Share: the invitation and the link, a
// button that copies both to the clipboard, and a line that says whether it worked. Drawn over
// the game in reference space; while it is open it takes every tap and key.
#include <functional>
#include <string>

#include "backends/web/keyboard.h"
#include "backends/web/overlay.h"
#include "backends/web/share_bridge.h"

namespace nb::web {

class ShareSheet {
public:
    // Starts copying the text; the page reports the outcome through copyFinished.
    using Copy = std::function<void(const std::string& text)>;
    explicit ShareSheet(Copy copy) : copy_(std::move(copy)) {}

    enum class Status { Idle, Copying, Copied, Failed };

    // Opening from a key shows the focus ring on the copy button at once.
    void open(const ShareRequest& request, bool fromKeyboard);
    void close();
    bool isOpen() const { return open_; }
    Status status() const { return status_; }
    const ShareRequest& request() const { return request_; }
    void copyFinished(bool ok);

    // True when the sheet took the tap (every tap while it is open).
    bool handlePointer(Vec2 ref);
    bool handleKey(Key k);
    void appendOverlay(DrawList& list) const;

    static constexpr const char* kCopyLabel = "Copy invitation and link";
    static constexpr const char* kCopied = "Copied. Paste it into a message to share the game.";
    static constexpr const char* kCopyFailed =
        "This browser did not allow copying. The invitation and link are shown above.";
    static RefRect sheetRect();
    static RefRect copyRect();
    static RefRect closeRect();

private:
    void press(int button);

    Copy copy_;
    ShareRequest request_;
    bool open_ = false;
    Status status_ = Status::Idle;
    int focus_ = 0;  // 0: copy, 1: close
    bool ring_ = false;
};

}  // namespace nb::web
