/*
 * Compares the composed frame with what is on screen and draws only when needed. The software path
 * asks the repaint plan what changed and hands that to the layered canvas; the other path compares
 * whole lists and repaints everything. A lost picture sets `dirty_`, which forces the next show()
 * to draw even an unchanged list.
 */
#include "app/desktop/presenter.h"

#include "platform/types.h"

namespace nb::desktop {

namespace {

constexpr Color kBars = Color::rgb(0x0b1024);   // the letterbox around the reference space
constexpr Color kStage = Color::rgb(0x243b6b);  // under the scene's own backdrop

SDL_Rect toSdl(const PixelRect& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

}  // namespace

Presenter::Presenter(sdl::SdlWindow& window)
    : window_(window), painter_(window.renderer()), canvas_(window.window(), window.renderer(), painter_) {}

bool Presenter::show() {
    painter_.setViewport(window_.viewport());
    if (window_.software()) {
        if (dirty_) repaint_.invalidate();
        dirty_ = false;
        const sdl::Viewport& v = window_.viewport();
        const RepaintPlan plan = repaint_.plan(
            next_, [this](const DrawCmd& c) { return painter_.bounds(c); }, {0, 0, v.outputW, v.outputH},
            painter_.stage());
        if (plan.nothing()) {
            // Nothing on screen changes (at most something outside the window moved).
            if (!sameList(next_, repaint_.onScreen())) repaint_.shown(next_, plan);
            return false;
        }
        layered_ = canvas_.show(next_, plan, kBars, kStage);
        if (!layered_) {
            // The layers did not produce this picture, so the repaint record is dropped and the
            // next plan does not build on it.
            presentWhole();  // no window surface or no memory for the base: paint it all
            repaint_.invalidate();
        } else {
            repaint_.shown(next_, plan);
        }
        painter_.endFrame();
        return true;
    }
    // The lists can match while the screen has lost its picture, hence the check of `dirty_`
    // first.
    if (!dirty_ && sameList(next_, shown_)) return false;
    layered_ = false;
    presentWhole();
    painter_.endFrame();
    // Leaves the older list in next_, so the caller has to compose again before the next show().
    shown_.swap(next_);
    dirty_ = false;
    return true;
}

void Presenter::resetDevice() {
    painter_.resetDevice();
    canvas_.reset();
    dirty_ = true;
}

void Presenter::render(const DrawList& list, const SDL_Rect* area) {
    SDL_Renderer* r = window_.renderer();
    painter_.setViewport(window_.viewport());
    // A null area lifts the clip, so the clear covers the bars too.
    SDL_RenderSetClipRect(r, area);
    painter_.clear(kBars, kStage);
    const SDL_Rect stage = toSdl(painter_.stage());
    SDL_Rect clip = stage;
    // The area lies wholly in the bars, which the clear has just painted; the clip is lifted so it
    // does not affect later drawing.
    if (area && !SDL_IntersectRect(area, &stage, &clip)) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    SDL_RenderSetClipRect(r, &clip);
    paint(list, painter_);
    SDL_RenderSetClipRect(r, nullptr);
}

void Presenter::presentWhole() {
    render(next_);
    SDL_RenderPresent(window_.renderer());
}

}  // namespace nb::desktop
