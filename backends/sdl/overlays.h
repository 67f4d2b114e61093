#pragma once
// What the desktop backend draws over the game, in reference space: the store's notices, the
// share sheet and the keyboard focus ring. Plain draw-list commands and rectangles, no SDL, so
// tests can look at them directly.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/overlay.h"
#include "backends/common/share_sheet.h"
#include "backends/sdl/share_bridge.h"
#include "engine/draw_list.h"

namespace nb::sdl {

using backend::addCircle;
using backend::addRect;
using backend::addRing;
using backend::addText;
using backend::RefRect;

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

// The desktop's stand-in for the phone's share sheet: its look, over the shared model. The
// copy button writes the clipboard at once.
class ShareSheet {
public:
    using Clipboard = std::function<bool(const std::string&)>;
    explicit ShareSheet(Clipboard clipboard);
    ShareSheet(const ShareSheet&) = delete;  // the model reports copies to this one
    ShareSheet& operator=(const ShareSheet&) = delete;

    void open(const ShareRequest& request) { model_.open(request); }
    bool isOpen() const { return model_.isOpen(); }
    void close() { model_.close(); }
    const ShareRequest* request() const { return isOpen() ? &model_.request() : nullptr; }
    // What "Copy invitation and link" puts on the clipboard: the invitation, then the link.
    static std::string clipboardText(const ShareRequest& r) { return r.combined(); }

    using Control = backend::ShareSheetModel::Control;
    bool copy();  // true when the clipboard took it
    // The confirmation line after a copy ("" before).
    const std::string& status() const;
    int copies() const { return model_.copies(); }

    static RefRect sheetRect() { return {24, 628, 672, 532}; }
    static RefRect copyRect() { return {56, 948, 608, 84}; }
    static RefRect closeRect() { return {56, 1080, 608, 60}; }
    // Taps while open: always consumed. A tap outside the sheet closes it.
    void handlePointer(Vec2 ref) { model_.handlePointer(ref); }
    void press(Control c) { model_.press(c); }
    // Keyboard focus inside the sheet.
    Control focus() const { return model_.focus(); }
    void moveFocus() { model_.moveFocus(); }
    void append(DrawList& list, bool showFocus) const;

private:
    Clipboard clipboard_;
    backend::ShareSheetModel model_;
};

}  // namespace nb::sdl
