#include "app/desktop/presenter.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/damage.h"
#include "platform/types.h"

namespace nb::desktop {

namespace {

constexpr Color kBars = Color::rgb(0x0b1024);   // the letterbox around the reference space
constexpr Color kStage = Color::rgb(0x243b6b);  // under the scene's own backdrop

}  // namespace

Presenter::Presenter(sdl::SdlWindow& window) : window_(window), painter_(window.renderer()) {}

bool Presenter::show() {
    if (!dirty_ && sdl::sameList(next_, shown_)) return false;
    present();
    painter_.endFrame();
    shown_.swap(next_);
    dirty_ = false;
    return true;
}

void Presenter::resetDevice() {
    painter_.resetDevice();
    dirty_ = true;
}

void Presenter::render(const DrawList& list, const SDL_Rect* area) {
    SDL_Renderer* r = window_.renderer();
    const sdl::Viewport& v = window_.viewport();
    painter_.setViewport(v);
    SDL_RenderSetClipRect(r, area);
    painter_.clear(kBars, kStage);
    SDL_Rect stage{int(std::lround(v.px(0))), int(std::lround(v.py(0))), int(std::lround(kRefWidth * v.scale)),
                   int(std::lround(kRefHeight * v.scale))};
    SDL_Rect clip = stage;
    if (area && !SDL_IntersectRect(area, &stage, &clip)) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    SDL_RenderSetClipRect(r, &clip);
    paint(list, painter_);
    SDL_RenderSetClipRect(r, nullptr);
}

void Presenter::present() {
    SDL_Renderer* r = window_.renderer();
    const sdl::Viewport& v = window_.viewport();
    if (window_.software() && !dirty_) {
        auto d = sdl::damage(shown_, next_, [this](const DrawCmd& c) { return painter_.bounds(c); });
        if (!d) return;
        SDL_Rect clip{std::max(d->x0, 0), std::max(d->y0, 0), 0, 0};
        clip.w = std::min(d->x1, v.outputW) - clip.x;
        clip.h = std::min(d->y1, v.outputH) - clip.y;
        if (clip.w <= 0 || clip.h <= 0) return;
        if (clip.w * clip.h < v.outputW * v.outputH / 2) {
            render(next_, &clip);
            SDL_RenderFlush(r);
            SDL_UpdateWindowSurfaceRects(window_.window(), &clip, 1);
            return;
        }
    }
    render(next_);
    SDL_RenderPresent(r);
}

}  // namespace nb::desktop
