#pragma once
// The game's own share sheet, for browsers without Web Share: the invitation and the link, a
// button that copies both to the clipboard, and a line that says whether it worked. Drawn over
// the game in reference space; while it is open it takes every tap and key.
#include <functional>
#include <string>

#include "backends/common/share_sheet.h"
#include "backends/web/keyboard.h"
#include "backends/web/overlay.h"
#include "backends/web/share_bridge.h"

namespace nb::web {

// Its look, over the shared model.
class ShareSheet {
public:
    // Starts copying the text; the page reports the outcome through copyFinished.
    using Copy = backend::ShareSheetModel::Copy;
    explicit ShareSheet(Copy copy);

    using Status = backend::ShareSheetModel::Status;

    // Opening from a key shows the focus ring on the copy button at once.
    void open(const ShareRequest& request, bool fromKeyboard) { model_.open(request, fromKeyboard); }
    void close() { model_.close(); }
    bool isOpen() const { return model_.isOpen(); }
    Status status() const { return model_.status(); }
    const ShareRequest& request() const { return model_.request(); }
    void copyFinished(bool ok) { model_.copyFinished(ok); }

    // True when the sheet took the tap (every tap while it is open).
    bool handlePointer(Vec2 ref) { return model_.handlePointer(ref); }
    bool handleKey(Key k);
    void appendOverlay(DrawList& list) const;

    static constexpr const char* kCopyLabel = "Copy invitation and link";
    static constexpr const char* kCopied = "Copied. Paste it into a message to share the game.";
    static constexpr const char* kCopyFailed =
        "This browser did not allow copying. The invitation and link are shown above.";
    static RefRect sheetRect() { return {40, 640, 640, 560}; }
    static RefRect copyRect() { return {80, 980, 560, 96}; }
    static RefRect closeRect() { return {560, 660, 100, 72}; }

private:
    backend::ShareSheetModel model_;
};

}  // namespace nb::web
