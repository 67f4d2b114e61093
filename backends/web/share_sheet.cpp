/*
 * Translates keyboard keys into the shared model's smaller set and draws the sheet from the
 * model's state. The model holds the request, focus and copy status; drawing changes none of them.
 * The same rectangle functions feed the model and the drawing, so what is drawn stays aligned with
 * the areas given to the model.
 */
#include "backends/web/share_sheet.h"

#include "scenes/style.h"

namespace nb::web {

ShareSheet::ShareSheet(Copy copy) : model_({sheetRect(), copyRect(), closeRect()}, std::move(copy)) {}

bool ShareSheet::handleKey(Key k) {
    using SheetKey = backend::ShareSheetModel::Key;
    switch (k) {
        case Key::Escape: return model_.handleKey(SheetKey::Escape);
        case Key::Tab:
        case Key::BackTab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        // Direction is dropped here: Tab, BackTab and the arrows all reach the model as the same
        // Move.
        case Key::Right: return model_.handleKey(SheetKey::Move);
        case Key::Enter:
        case Key::Space: return model_.handleKey(SheetKey::Press);
        default: return isOpen();  // the game behind the sheet takes nothing
    }
}

void ShareSheet::appendOverlay(DrawList& list) const {
    if (!isOpen()) return;
    const ShareRequest& r = model_.request();
    // Later entries cover earlier ones, so the shade goes first, then the sheet, then its
    // contents.
    addRect(list, {0, 0, kRefWidth, kRefHeight}, style::kShade);
    const RefRect s = sheetRect();
    addRect(list, s, style::kPaper, 36);
    addText(list, {s.x + 40, s.y + 28, 400, 72}, r.chooserTitle.empty() ? "Share Via" : r.chooserTitle,
            style::kHeading, style::kInk, true, Align::Left);
    const RefRect x = closeRect();
    addText(list, x, "\xC3\x97", 56, style::kInk);  // the multiplication sign as a close cross
    // What will be copied, so a player whose browser refuses the clipboard can still read it.
    const RefRect preview{s.x + 40, s.y + 120, s.w - 80, 200};
    addRect(list, preview, Color::rgb(0xe9e5da), 20);
    addText(list, {preview.x + 24, preview.y + 12, preview.w - 48, 110}, r.subject, style::kSmall,
            style::kInk, false, Align::Left);
    addText(list, {preview.x + 24, preview.y + 124, preview.w - 48, 60}, r.text, style::kSmall,
            Color::rgb(0x2a5db0), false, Align::Left);
    const RefRect c = copyRect();
    addRect(list, c, status() == Status::Copying ? Color::rgb(0xc9d1ea) : style::kAmber, 28);
    addText(list, c, kCopyLabel, style::kBody, style::kInk, true);
    // The result line starts at 980 + 96 + 16 = 1092 and ends at 1172, inside the sheet's bottom
    // edge at 1200. Statuses other than Copied and Failed leave it blank.
    const RefRect line{s.x + 40, c.y + c.h + 16, s.w - 80, 80};
    if (status() == Status::Copied)
        addText(list, line, kCopied, style::kSmall, Color::rgb(0x1f7a52), true);
    else if (status() == Status::Failed)
        addText(list, line, kCopyFailed, style::kSmall, Color::rgb(0xb23a2e), true);
    if (model_.ringShown()) {
        const RefRect ring = model_.focus() == backend::ShareSheetModel::Control::Copy ? copyRect() : closeRect();
        addRing(list, ring.grown(12), 40, 5, style::kInk);
    }
}

}  // namespace nb::web
