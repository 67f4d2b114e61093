#pragma once
// Puts composed frames on the window. SDL's software renderer keeps its picture between
// presents, so there only what changed is painted and sent to the window, and the picture under
// a translucent cover over the stage (a fade) is kept apart and blended, not painted again
// (backends/common/layered_repaint.h); a GPU renderer draws the whole frame. Nothing of the game
// spills into the letterbox bars.
#include <SDL.h>

#include <memory>

#include "backends/common/layered_repaint.h"
#include "backends/sdl/layered_canvas.h"
#include "backends/sdl/sdl_painter.h"
#include "backends/sdl/sdl_window.h"
#include "engine/draw_list.h"

namespace nb::desktop {

class Presenter {
public:
    explicit Presenter(sdl::SdlWindow& window);

    // Compose the next frame into this, then show() it.
    DrawList& next() { return next_; }
    // Shows next() if it differs from the frame on screen or the screen was lost; true when
    // something was drawn.
    bool show();
    // Draws `list` into the renderer without presenting it (only `area`, in output pixels,
    // when given).
    void render(const DrawList& list, const SDL_Rect* area = nullptr);
    // The picture on screen is gone (exposed, resized, hidden): the next frame is drawn whole.
    void invalidate() { dirty_ = true; }
    // The renderer lost its textures.
    void resetDevice();
    // Whether the last frame shown went through the layers (the software renderer's way).
    bool layered() const { return layered_; }

private:
    void presentWhole();

    sdl::SdlWindow& window_;
    sdl::SdlPainter painter_;
    sdl::LayeredCanvas canvas_;
    LayeredRepaint repaint_;
    DrawList shown_, next_;  // what the GPU path showed last
    bool dirty_ = true;
    bool layered_ = false;
};

}  // namespace nb::desktop
