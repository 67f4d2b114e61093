#pragma once
// Repainting the page's canvas where a frame changed. A canvas keeps its picture between
// frames, so only where the draw lists differ is painted again (the time bar's end, a label, a
// die), as the damage logic the desktop uses finds it (backends/common/damage.h). The canvas
// is cut into fixed bands the width of the canvas, and a changed band is cleared and painted
// with every command that reaches into it, under a clip to the band. Whole frames are painted
// the same way, band by band: the browser rasterises a shape's antialiased edge a little
// differently under another clip, so every pixel is always painted under one and the same
// clip, its band's, and a picture painted in parts is the very picture a whole repaint gives.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/common/damage.h"
#include "backends/web/viewport.h"
#include "engine/draw_list.h"

namespace nb::web {

// An area of reference space.
struct RefArea {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The page's canvas as the repaint paints on it (page.js). The painter's primitives are in
// reference units and go into the band begun last.
class PageCanvas : public Painter {
public:
    // Paints `band` (device pixels) afresh: cleared to `bars`, clipped to the band and to the
    // stage for the commands that reach into it.
    virtual void paintBand(const PixelRect& band, Color bars) = 0;
    virtual void endBand() = 0;
    // The frame is on the canvas; `bars`: the margins' colour, which the page around takes too.
    virtual void shown(Color bars) = 0;
    // Where a text command's glyphs fall with the page's fonts (reference units).
    virtual RefArea textBox(const DrawCmd& text) = 0;
};

class CanvasRepaint {
public:
    // A band's height in device pixels. Lower bands repaint fewer pixels about a change and cost
    // more canvas calls for a whole frame (a command is painted once in every band it reaches);
    // bands across the whole width, rather than square tiles, keep that to a few per command.
    static constexpr int kBand = 128;

    // Shows `frame` on `canvas` (letterboxed by `view`, margins in `bars`), painting only the
    // bands where it differs from the frame on it. False when nothing needed painting. `frame`
    // is left with the frame shown before.
    bool show(DrawList& frame, const Viewport& view, Color bars, PageCanvas& canvas);
    // The canvas was cleared (a new size): the next show paints every band.
    void invalidate() { valid_ = false; }
    // The page's fonts changed: texts are measured again and every band is painted.
    void fontsChanged();
    const DrawList& onScreen() const { return shown_; }

    // Where a command can put pixels on a canvas of that letterbox.
    PixelRect bounds(const DrawCmd& c, const Viewport& view, PageCanvas& canvas);

private:
    RefArea textBox(const DrawCmd& text, PageCanvas& canvas);

    DrawList shown_;
    bool valid_ = false;
    Viewport view_;
    Color bars_;
    std::vector<PixelRect> bounds_;                   // of the frame being painted, for culling
    std::unordered_map<std::string, RefArea> texts_;  // measured, relative to the command's corner
};

// The stage on a canvas of that letterbox, in device pixels (its edge pixels included), and the
// parts of the canvas outside the pixels the stage covers whole: the margins and the stage's
// antialiased edge.
PixelRect stagePixels(const Viewport& view);
std::vector<PixelRect> marginPixels(const Viewport& view);

}  // namespace nb::web
