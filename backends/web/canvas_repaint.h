#pragma once
// Repainting the page's canvas where a frame changed. A canvas keeps its picture between
// frames, so only where the draw lists differ is painted again (the time bar's end, a label, a
// die), as the damage logic the desktop uses finds it (backends/common/damage.h). The canvas
// is cut into fixed bands the width of the canvas, and a changed band is cleared and painted
// with every command that reaches into it, under a clip to the band. Whole frames are painted
// the same way, band by band: the browser rasterises a shape's antialiased edge a little
// differently under another clip, so every pixel is always painted under one and the same
// clip, its band's, and a picture painted in parts is the very picture a whole repaint gives.
//
// While a translucent rectangle lies over the whole stage (the question's fade-in panel), the
// picture is composed by the page in three layers: what lies under it on the base canvas, the
// rectangle itself as a coloured layer of the page's, and what lies over it on a transparent
// top canvas. A frame of a fade then changes only the layer's opacity, which the browser
// composes without painting a pixel of either canvas; each canvas is still repainted only
// where its own part of the frame changed, in the same bands. When the cover goes, the frame
// is one canvas again.
#include <cstddef>
#include <optional>
#include <span>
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

// The page's two canvases: the base under a cover (the only one without a cover) and the top.
enum class Layer { Base, Top };

// How the page composes the frame it shows.
struct PageLayers {
    Color bars;                  // the base canvas's margins, which the page around takes too
    Color edge;                  // the stage's edge as the player sees it, all layers composed
    std::optional<Color> cover;  // laid over the base canvas and the page around it
    bool top = false;            // the top canvas is shown, over the cover
    bool operator==(const PageLayers& o) const;
};

// The page's canvases as the repaint paints on them (page.js). The painter's primitives are
// in reference units and go into the band begun last.
class PageCanvas : public Painter {
public:
    // Paints `band` (device pixels) of a canvas afresh: the base cleared to `bars`, the top to
    // nothing; clipped to the band and to the stage for the commands that reach into it.
    virtual void paintBand(Layer layer, const PixelRect& band, Color bars) = 0;
    // On the top canvas, in place of a rectangle over the whole stage: the whole band filled
    // with its colour, margins included, as the margins' colour takes it on one canvas.
    virtual void fillBand(Color c) = 0;
    virtual void endBand() = 0;
    // The frame is on the page, composed as `layers` says.
    virtual void shown(const PageLayers& layers) = 0;
    // Where a text command's glyphs fall with the page's fonts (reference units).
    virtual RefArea textBox(const DrawCmd& text) = 0;
};

class CanvasRepaint {
public:
    // A band's height in device pixels. Lower bands repaint fewer pixels about a change and cost
    // more canvas calls for a whole frame (a command is painted once in every band it reaches);
    // bands across the whole width, rather than square tiles, keep that to a few per command.
    static constexpr int kBand = 128;

    // Shows `frame` on `canvas` (letterboxed by `view`; the margins take the stage's edge over
    // `under`), painting only the bands where it differs from the frame on it. False when the
    // picture did not change. `frame` is left with the frame shown before.
    bool show(DrawList& frame, const Viewport& view, Color under, PageCanvas& canvas);
    // Off: every frame on the base canvas alone, as a browser without the page's layers would
    // show it (tests compare the two); the next show paints it all.
    void useLayers(bool on);
    // The canvas was cleared (a new size): the next show paints every band.
    void invalidate() { valid_ = false; }
    // The page's fonts changed: texts are measured again and every band is painted.
    void fontsChanged();
    const DrawList& onScreen() const { return shown_; }
    const PageLayers& layers() const { return layers_; }

    // Where a command can put pixels on a canvas of that letterbox.
    PixelRect bounds(const DrawCmd& c, const Viewport& view, PageCanvas& canvas);

private:
    RefArea textBox(const DrawCmd& text, PageCanvas& canvas);
    // Marks the bands that `parts` reach.
    static bool mark(std::vector<bool>& bands, const std::vector<PixelRect>& parts, const PixelRect& output);
    void paintBands(Layer layer, const std::vector<bool>& bands, std::span<const DrawCmd> cmds,
                    std::size_t offset, Color bars, PageCanvas& canvas);

    DrawList shown_;
    bool valid_ = false;
    Viewport view_;
    PageLayers layers_;
    std::size_t split_ = 0;  // with a cover, the frame's [0, split) is on the base, (split, end) on top
    bool layersOn_ = true;
    std::vector<PixelRect> bounds_;                   // of the frame being painted, for culling
    std::unordered_map<std::string, RefArea> texts_;  // measured, relative to the command's corner
};

// Whether the page can compose `c` as its cover layer: a translucent plain rectangle over the
// whole stage.
bool pageCover(const DrawCmd& c);

// The stage on a canvas of that letterbox, in device pixels (its edge pixels included), and the
// parts of the canvas outside the pixels the stage covers whole: the margins and the stage's
// antialiased edge.
PixelRect stagePixels(const Viewport& view);
std::vector<PixelRect> marginPixels(const Viewport& view);

}  // namespace nb::web
