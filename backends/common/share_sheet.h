#pragma once
// The backends' own share sheet, the stand-in for a phone's: the invitation and the link, a
// button that copies both to the clipboard, a line that says whether that worked, and a close
// button. One look and one behaviour for every backend: it is drawn as draw commands in
// reference space, over the game, and while it is open it takes every tap and key.
#include <functional>
#include <optional>
#include <string>

#include "backends/common/overlay.h"
#include "backends/common/share_bridge.h"

namespace nb::backend {

class ShareSheet {
public:
    // Starts writing the clipboard. Returns the outcome when it is known at once (a desktop
    // clipboard); otherwise nothing, and the backend reports it later through copyFinished.
    using Copy = std::function<std::optional<bool>(const std::string& text)>;
    explicit ShareSheet(Copy copy) : copy_(std::move(copy)) {}

    enum class Status { Idle, Copying, Copied, Failed };
    enum class Control { Copy, Close };
    enum class Key { Move, Press, Escape };

    // Where its parts sit, in reference space, at the game's own type size.
    static constexpr RefRect kSheet{24, 596, 672, 564};
    static constexpr RefRect kCopy{56, 904, 608, 84};
    static constexpr RefRect kClose{56, 1090, 608, 56};

    // The whole layout, and the type sizes in it; large text has its own, half as large again
    // and taller, so that every line still fits.
    struct Layout {
        RefRect sheet, title, well, subject, link, copy, status, close;
        float titleSize, subjectSize, linkSize, copySize, statusSize, closeSize;
        int linkLines;  // at most, before its type shrinks
    };
    static const Layout& layout(bool largeText);
    const Layout& layout() const { return layout(look_.largeText); }
    RefRect sheetRect() const { return layout().sheet; }
    RefRect copyRect() const { return layout().copy; }
    RefRect closeRect() const { return layout().close; }
    // Where each takes a press (and where the browser's mirror of it lies): at least
    // kMinPress each way.
    RefRect copyArea() const { return pressArea(layout().copy); }
    RefRect closeArea() const { return pressArea(layout().close); }
    // How the player chose to see the game (set by the backend every frame).
    void setLook(const OverlayLook& look) { look_ = look; }

    static constexpr const char* kCopyLabel = "Copy invitation and link";
    static constexpr const char* kCloseLabel = "Close";
    static constexpr const char* kCopied = "Copied. Paste it anywhere to invite a friend.";
    static constexpr const char* kCopyFailed =
        "The clipboard could not be reached. The invitation and link are shown above.";

    // Opening from a key shows the focus ring on the copy button at once.
    void open(const ShareRequest& request, bool fromKeyboard = false);
    void close();
    bool isOpen() const { return open_; }
    // The request last opened (still there once closed).
    const ShareRequest& request() const { return request_; }
    Status status() const { return status_; }
    // The line under the copy button ("" before a copy has an answer).
    std::string_view statusText() const;
    int copies() const { return copies_; }  // copies the clipboard took
    void copyFinished(bool ok);

    // Copy: the invitation and link go to the clipboard; Close: the sheet closes. The focus
    // follows the control pressed.
    void press(Control c);
    Control focus() const { return focus_; }
    // The browser's focus went to a control's mirror: the ring goes there too.
    void focusOn(Control c);
    bool ringShown() const { return open_ && ring_; }

    // True when the sheet took the tap (every tap while it is open). A tap beside the sheet
    // dismisses it, as on a phone. Hides the ring.
    bool handlePointer(Vec2 ref);
    // The first Move or Press shows the ring; later ones move it or press what it is on.
    bool handleKey(Key k);

    // The sheet over everything drawn before it, when open.
    void append(DrawList& list) const;

private:
    Copy copy_;
    ShareRequest request_;
    bool open_ = false;
    Status status_ = Status::Idle;
    int copies_ = 0;
    Control focus_ = Control::Copy;
    bool ring_ = false;
    OverlayLook look_;
};

}  // namespace nb::backend
