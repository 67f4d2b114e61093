#include "backends/common/layered_repaint.h"

#include <algorithm>

namespace nb {

std::size_t coverIndex(std::span<const DrawCmd> list, const Bounds& bounds, const PixelRect& stage,
                       const CoverTest& usable) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCmd& c = list[i];
        if (c.color.a <= 0 || c.color.a >= 1 || (usable && !usable(c))) continue;
        if (2 * bounds(c).intersection(stage).area() >= stage.area()) return i;
    }
    return list.size();
}

namespace {

std::vector<PixelRect> clipped(std::vector<PixelRect> rects, const PixelRect& output) {
    for (PixelRect& r : rects) r = r.intersection(output);
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    return rects;
}

}  // namespace

RepaintPlan LayeredRepaint::plan(const DrawList& next, const Bounds& bounds, const PixelRect& output,
                                 const PixelRect& stage) const {
    RepaintPlan p;
    p.output = output;
    p.split = coverIndex(next, bounds, stage);
    p.cover = p.split < next.size();
    if (!valid_ || output != output_) {
        p.wholeBase = true;
        p.wholeTop = p.cover;
        p.screen = {output};
        return p;
    }
    // When a cover goes, what lay over it stays over the base: taking it into the base would
    // repaint the base wherever it lies, in the frame the fade ends.
    if (!p.cover) p.split = std::min(split_, next.size());
    const std::span<const DrawCmd> was(shown_), now(next);
    p.base = clipped(damageRegions(was.first(std::min(split_, was.size())), now.first(p.split), bounds, kMaxRects),
                     output);
    if (p.cover) {
        if (!cover_ || split_ != p.split) p.wholeTop = true;
        else p.top = clipped(damageRegions(was.subspan(split_ + 1), now.subspan(p.split + 1), bounds, kMaxRects), output);
    }
    // The base and the top are right everywhere, so the screen needs only what differs on it,
    // whichever layer a command now lies in.
    p.screen = clipped(damageRegions(was, now, bounds, kMaxRects), output);
    return p;
}

void LayeredRepaint::shown(DrawList& next, const RepaintPlan& plan) {
    shown_.swap(next);
    split_ = plan.split;
    cover_ = plan.cover;
    output_ = plan.output;
    valid_ = true;
}

}  // namespace nb
