#include "backends/web/canvas_repaint.h"

#include <algorithm>
#include <cmath>

#include "backends/common/layered_repaint.h"

namespace nb::web {

namespace {

bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Canvas antialiasing reaches a pixel past a shape's edge; two keep clear of rounding too.
constexpr int kEdge = 2;

// What changed, as at most this many rectangles before they are taken to bands: apart, the time
// bar and a die each keep to their own bands.
constexpr std::size_t kRegions = 8;

PixelRect toPixels(const RefArea& b, const Viewport& v) {
    return {int(std::floor(v.offsetX + b.x0 * v.scale)) - kEdge, int(std::floor(v.offsetY + b.y0 * v.scale)) - kEdge,
            int(std::ceil(v.offsetX + b.x1 * v.scale)) + kEdge, int(std::ceil(v.offsetY + b.y1 * v.scale)) + kEdge};
}

// An opaque rectangle over the whole stage: under it, nothing of the margins' colour shows.
bool coversStage(const DrawCmd& c) {
    return c.kind == DrawCmd::Kind::Rect && c.color.a >= 1 && c.radius <= 0.5f && c.x <= 0 && c.y <= 0 &&
           c.x + c.w >= kRefWidth && c.y + c.h >= kRefHeight;
}

// A rectangle over the whole stage, of any opacity.
bool overStage(const DrawCmd& c) {
    return c.kind == DrawCmd::Kind::Rect && c.color.a > 0 && c.radius <= 0.5f && c.x <= 0 && c.y <= 0 &&
           c.x + c.w >= kRefWidth && c.y + c.h >= kRefHeight;
}

// The rectangles over the whole stage are the same in both: the margins keep their colour.
bool sameStageFills(std::span<const DrawCmd> a, std::span<const DrawCmd> b) {
    auto next = [](std::span<const DrawCmd> s, std::size_t i) {
        while (i < s.size() && !overStage(s[i])) ++i;
        return i;
    };
    std::size_t i = next(a, 0), j = next(b, 0);
    for (; i < a.size() && j < b.size(); i = next(a, i + 1), j = next(b, j + 1))
        if (!sameCommand(a[i], b[j])) return false;
    return i == a.size() && j == b.size();
}

void append(std::vector<PixelRect>& to, const std::vector<PixelRect>& rects) {
    to.insert(to.end(), rects.begin(), rects.end());
}

std::string textKey(const DrawCmd& c) {
    std::string key = c.text;
    key.push_back('\0');
    const float numbers[] = {c.w, c.h, c.fontSize};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.push_back(char(c.align));
    key.push_back(char((c.bold ? 1 : 0) | (c.oneLine ? 2 : 0)));
    return key;
}

}  // namespace

bool PageLayers::operator==(const PageLayers& o) const {
    return sameColor(bars, o.bars) && sameColor(edge, o.edge) && top == o.top && cover.has_value() == o.cover.has_value() &&
           (!cover || sameColor(*cover, *o.cover));
}

bool pageCover(const DrawCmd& c) { return overStage(c) && c.color.a < 1; }

PixelRect stagePixels(const Viewport& v) {
    return {int(std::floor(v.offsetX)), int(std::floor(v.offsetY)), int(std::ceil(v.offsetX + kRefWidth * v.scale)),
            int(std::ceil(v.offsetY + kRefHeight * v.scale))};
}

std::vector<PixelRect> marginPixels(const Viewport& v) {
    // The pixels the stage covers whole; every other one shows some of the margins' colour.
    const int x0 = std::clamp(int(std::ceil(v.offsetX)), 0, v.pixelW);
    const int y0 = std::clamp(int(std::ceil(v.offsetY)), 0, v.pixelH);
    const int x1 = std::clamp(int(std::floor(v.offsetX + kRefWidth * v.scale)), x0, v.pixelW);
    const int y1 = std::clamp(int(std::floor(v.offsetY + kRefHeight * v.scale)), y0, v.pixelH);
    std::vector<PixelRect> out;
    for (const PixelRect& r : {PixelRect{0, 0, v.pixelW, y0}, PixelRect{0, y1, v.pixelW, v.pixelH},
                               PixelRect{0, y0, x0, y1}, PixelRect{x1, y0, v.pixelW, y1}})
        if (!r.empty()) out.push_back(r);
    return out;
}

RefArea CanvasRepaint::textBox(const DrawCmd& c, PageCanvas& canvas) {
    std::string key = textKey(c);
    if (auto it = texts_.find(key); it != texts_.end()) {
        const RefArea& r = it->second;
        return {c.x + r.x0, c.y + r.y0, c.x + r.x1, c.y + r.y1};
    }
    const RefArea b = canvas.textBox(c);
    if (texts_.size() >= 4096) texts_.clear();  // labels that keep changing (a score) come and go
    texts_.emplace(std::move(key), RefArea{b.x0 - c.x, b.y0 - c.y, b.x1 - c.x, b.y1 - c.y});
    return b;
}

PixelRect CanvasRepaint::bounds(const DrawCmd& c, const Viewport& view, PageCanvas& canvas) {
    if (c.color.a <= 0) return {};  // the painter draws nothing
    switch (c.kind) {
        case DrawCmd::Kind::Text:
            if (c.text.empty()) return {};
            return toPixels(textBox(c, canvas), view);
        case DrawCmd::Kind::Sprite: {
            // A sprite may draw a little outside its box (the die's shadow).
            const float grow = 0.08f * std::max(c.w, c.h);
            return toPixels({c.x - grow, c.y - grow, c.x + c.w + grow, c.y + c.h + grow}, view);
        }
        case DrawCmd::Kind::Rect:
        case DrawCmd::Kind::Circle:
            if (c.w <= 0 || c.h <= 0) return {};
            return toPixels({c.x, c.y, c.x + c.w, c.y + c.h}, view);
    }
    return {};
}

void CanvasRepaint::fontsChanged() {
    texts_.clear();
    valid_ = false;
}

bool CanvasRepaint::mark(std::vector<bool>& bands, const std::vector<PixelRect>& parts, const PixelRect& output) {
    bool any = false;
    for (const PixelRect& p : parts) {
        const PixelRect r = p.intersection(output);
        if (r.empty()) continue;
        for (int band = r.y0 / kBand; band <= (r.y1 - 1) / kBand; ++band) bands[std::size_t(band)] = any = true;
    }
    return any;
}

void CanvasRepaint::useLayers(bool on) {
    layersOn_ = on;
    valid_ = false;
}

void CanvasRepaint::paintBands(Layer layer, const std::vector<bool>& bands, std::span<const DrawCmd> cmds,
                               std::size_t offset, Color bars, PageCanvas& canvas) {
    const PixelRect output{0, 0, view_.pixelW, view_.pixelH};
    const PixelRect stage = stagePixels(view_);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!bands[i]) continue;
        const PixelRect band = PixelRect{0, int(i) * kBand, view_.pixelW, int(i + 1) * kBand}.intersection(output);
        canvas.paintBand(layer, band, bars);
        const PixelRect inside = band.intersection(stage);
        for (std::size_t c = 0; c < cmds.size(); ++c) {
            // Over a cover, a rectangle over the whole stage is over the margins too: on one
            // canvas they take its colour in `bars`.
            if (layer == Layer::Top && overStage(cmds[c])) canvas.fillBand(cmds[c].color);
            else if (!inside.empty() && bounds_[offset + c].overlaps(inside)) paint(cmds[c], canvas);
        }
        canvas.endBand();
    }
}

bool CanvasRepaint::show(DrawList& frame, const Viewport& view, Color under, PageCanvas& canvas) {
    const PixelRect output{0, 0, view.pixelW, view.pixelH};
    const std::size_t bands = std::size_t((view.pixelH + kBand - 1) / kBand);
    const Bounds bound = [&](const DrawCmd& c) { return bounds(c, view, canvas); };
    const std::size_t split = layersOn_ ? coverIndex(frame, bound, stagePixels(view), pageCover) : frame.size();
    const bool layered = split < frame.size();
    const std::span<const DrawCmd> now(frame), was(shown_);
    const std::span<const DrawCmd> base = now.first(split), top = now.subspan(std::min(split + 1, now.size()));
    PageLayers layers;
    layers.bars = stageEdgeColor(base, under);
    layers.edge = stageEdgeColor(now, under);
    if (layered) {
        layers.cover = frame[split].color;
        layers.top = true;
    }

    // Into or out of layers, each canvas holds another part of the frame: all of it is painted.
    const bool whole = !valid_ || !(view == view_) || layered != layers_.top;
    std::vector<bool> baseBands(bands, whole), topBands(bands, whole && layered);
    if (!whole) {
        std::vector<PixelRect> parts = damageRegions(was.first(std::min(split_, was.size())), base, bound, kRegions);
        bool wholeBase = false;
        if (!sameColor(layers.bars, layers_.bars)) {
            // The margins take the colour a new cover or backdrop gives the stage's edge. Where
            // an opaque backdrop lies under the whole stage, only they and the stage's edge
            // show it; elsewhere any pixel of the stage may.
            if (std::any_of(base.begin(), base.end(), coversStage)) append(parts, marginPixels(view));
            else wholeBase = true;
        }
        if (wholeBase) baseBands.assign(bands, true);
        else mark(baseBands, parts, output);
        if (layered) {
            const std::span<const DrawCmd> wasTop = was.subspan(std::min(split_ + 1, was.size()));
            if (!sameStageFills(wasTop, top)) topBands.assign(bands, true);
            else mark(topBands, damageRegions(wasTop, top, bound, kRegions), output);
        }
        const bool any = std::find(baseBands.begin(), baseBands.end(), true) != baseBands.end() ||
                         std::find(topBands.begin(), topBands.end(), true) != topBands.end();
        if (!any && layers == layers_) {
            // Nothing on the page changes (at most something outside it moved).
            if (!sameList(frame, shown_)) shown_.swap(frame);
            split_ = split;
            return false;
        }
    }

    view_ = view;
    bounds_.resize(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) bounds_[i] = bound(frame[i]);
    paintBands(Layer::Base, baseBands, base, 0, layers.bars, canvas);
    if (layered) paintBands(Layer::Top, topBands, top, split + 1, {}, canvas);
    canvas.shown(layers);
    shown_.swap(frame);
    split_ = split;
    valid_ = true;
    layers_ = layers;
    return true;
}

}  // namespace nb::web
