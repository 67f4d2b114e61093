#include "game/extras/camera_resize.h"

#include <fmt/compile.h>

namespace nb {

void CameraResize::start() {
    OldObjectWidth = gameObject().localScale().x;
    const App& app = ctx().app;
    // In 32-bit floats and in this order, so every platform logs the same digits.
    const float width =
        OldObjectWidth * 720.0f / 1280.0f * float(app.screenWidth()) / float(app.screenHeight());
    NewObjectWidth = double(width);
    // Shortest form that reads back exactly: 0.31640625, not 0.316406.
    ctx().log.write(fmt::format(FMT_COMPILE("{}"), NewObjectWidth));
}

}  // namespace nb
