#pragma once
// What the desktop backend draws over the game, in reference space: the mute button, the
// store's notices, the share sheet and the keyboard focus ring. Plain draw-list commands and
// rectangles, no SDL, so tests can look at them directly.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/share_bridge.h"
#include "engine/draw_list.h"

namespace nb::sdl {

struct RefRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool overlaps(const RefRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// Appending commands to a list.
void addRect(DrawList& list, const RefRect& r, Color c, float radius = 0);
void addCircle(DrawList& list, Vec2 center, float radius, Color c);
void addText(DrawList& list, const RefRect& r, std::string text, float size, Color c,
             bool bold = false, Align align = Align::Center);
// A ring `thickness` wide just outside `r` (its corners rounded by `radius`).
void addRing(DrawList& list, const RefRect& r, float radius, float thickness, Color c);

// The speaker button. Its place is the first of its spots that covers none of the scene's
// inputs, so it never sits on a game button.
class MuteButton {
public:
    static constexpr float kSize = 56;
    // Bottom left above the banner band, top left, bottom right, top right.
    static const std::vector<RefRect>& spots();

    bool muted() const { return muted_; }
    void setMuted(bool m) { muted_ = m; }
    // Picks the spot for the scene's input rectangles; true when it moved.
    bool place(const std::vector<RefRect>& sceneInputs);
    const RefRect& rect() const { return rect_; }
    void append(DrawList& list, bool focused) const;

private:
    bool muted_ = false;
    RefRect rect_ = spots().front();
};

// The store's messages to the player, one at a time at the top, until dismissed.
class NoticeBanner {
public:
    void push(std::string text);
    bool visible() const { return !queue_.empty(); }
    const std::string& current() const { return queue_.front(); }
    std::size_t pending() const { return queue_.size(); }
    RefRect rect() const;
    RefRect closeRect() const;
    void dismiss();
    void append(DrawList& list) const;

private:
    std::vector<std::string> queue_;
};

// The desktop's stand-in for the phone's share sheet.
class ShareSheet {
public:
    using Clipboard = std::function<bool(const std::string&)>;
    explicit ShareSheet(Clipboard clipboard) : clipboard_(std::move(clipboard)) {}

    void open(const ShareRequest& request);
    bool isOpen() const { return request_.has_value(); }
    void close();
    const ShareRequest* request() const { return request_ ? &*request_ : nullptr; }
    // What "Copy invitation and link" puts on the clipboard: the invitation, then the link.
    static std::string clipboardText(const ShareRequest& r);

    enum class Control { Copy, Close };
    bool copy();  // true when the clipboard took it
    // The confirmation line after a copy ("" before).
    const std::string& status() const { return status_; }
    int copies() const { return copies_; }

    RefRect sheetRect() const;
    RefRect copyRect() const;
    RefRect closeRect() const;
    // Taps while open: always consumed. A tap outside the sheet closes it.
    void handlePointer(Vec2 ref);
    void press(Control c);
    // Keyboard focus inside the sheet.
    Control focus() const { return focus_; }
    void moveFocus() { focus_ = focus_ == Control::Copy ? Control::Close : Control::Copy; }
    void append(DrawList& list, bool showFocus) const;

private:
    Clipboard clipboard_;
    std::optional<ShareRequest> request_;
    std::string status_;
    int copies_ = 0;
    Control focus_ = Control::Copy;
};

}  // namespace nb::sdl
