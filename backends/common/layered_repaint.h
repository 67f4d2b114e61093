#pragma once
// Repainting in two layers, for backends whose picture stays in place between presents. While a
// translucent cover lies over most of the stage (the question's fade-in panel, or any veil or
// full-stage alpha animation), the picture under it, the base, is kept in an offscreen picture
// of its own and repainted only where it changes; the screen is composed from it where anything
// changed, with the cover and all above it drawn over. A fade then costs one blend of the stage
// a frame, not a repaint of everything under it. Without a cover the base is the whole frame
// and the screen is a copy of it where it changed. What lies over a cover (a question drawn over
// a fading backdrop) can be kept as well, as the colour it adds and how much of what is below
// shows through, so that a frame of the fade is one pass over the stage.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "backends/common/damage.h"

namespace nb {

struct RepaintPlan {
    PixelRect output;               // the whole output, in pixels
    std::size_t split = 0;          // the frame's [0, split) is the base, [split, end) goes over it
    bool cover = false;             // the command at `split` is a cover (not just where one was)
    bool wholeBase = false;         // paint all of the base afresh
    std::vector<PixelRect> base;    // otherwise, the parts of the base to repaint
    // With a cover, what lies over it (split + 1 on) may be kept too: all of it afresh, or the
    // parts that changed.
    bool wholeTop = false;
    std::vector<PixelRect> top;
    std::vector<PixelRect> screen;  // the parts of the screen to compose and send
    bool nothing() const { return !wholeBase && base.empty() && !wholeTop && top.empty() && screen.empty(); }
};

// The index of the first command that lies translucent over at least half of `stage` (and, when
// given, that `usable` takes: a backend may compose only some covers apart), or the list's size
// when there is none.
using CoverTest = std::function<bool(const DrawCmd&)>;
std::size_t coverIndex(std::span<const DrawCmd> list, const Bounds& bounds, const PixelRect& stage,
                       const CoverTest& usable = {});

class LayeredRepaint {
public:
    static constexpr std::size_t kMaxRects = 4;

    // What to repaint to show `next` where the last shown frame is, on an output of `output`
    // pixels with the game's stage at `stage`.
    RepaintPlan plan(const DrawList& next, const Bounds& bounds, const PixelRect& output,
                     const PixelRect& stage) const;
    // `next` was painted as `plan` said and is on screen; `next` is left with the old frame.
    void shown(DrawList& next, const RepaintPlan& plan);
    // The base and the screen are lost (resized, exposed, a device reset): repaint it all.
    void invalidate() { valid_ = false; }
    const DrawList& onScreen() const { return shown_; }

private:
    DrawList shown_;
    std::size_t split_ = 0;
    bool cover_ = false;
    PixelRect output_;
    bool valid_ = false;
};

}  // namespace nb
