/*
 * Turns the scene's live controls and the open overlays into text, and prints it only when it
 * differs from the last print. Rectangles start in reference space and end in window points.
 */
#include "app/desktop/layout_dump.h"

#include <cstdio>
#include <sstream>

#include <fmt/format.h>

#include "backends/common/accessibility.h"
#include "platform/text.h"

namespace nb::desktop {

std::string layoutText(Engine& engine, const Session& session, const sdl::Viewport& v) {
    const Overlays& overlays = session.overlays();
    std::ostringstream s;
    s << "layout " << quoted(engine.sceneName()) << " window " << v.windowW << "x" << v.windowH << "\n";
    auto line = [&](const char* kind, const sdl::RefRect& r, bool reachable, const std::string& name) {
        const Vec2 c = v.refToWindow(r.center());
        // Reference units times the scale are output pixels, then brought to window points: at
        // scale 2, with 1440 pixels across 720 points, 100 units are 200 pixels and so 100 points.
        const Vec2 size = {r.w * v.scale * v.windowW / v.outputW, r.h * v.scale * v.windowH / v.outputH};
        s << fmt::format("input {} {} {:.0f} {:.0f} {:.0f} {:.0f} {}\n", kind,
                         reachable ? "reachable" : "covered", c.x, c.y, size.x, size.y, quoted(name));
    };
    for (GameObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->get<Button>();
        auto* t = o->get<TapTarget>();
        // An object with both parts gets one line, as a button even when only its tap target is
        // live.
        if (!(b && b->interactable) && !(t && t->enabled)) continue;
        const sdl::RefRect r = backend::referenceRect(engine, *o);
        // Reachable is judged at the centre alone.
        line(b ? "button" : "tap", r, engine.hitTest(r.center()) == o, o->name());
    }
    if (overlays.sheet.isOpen()) {
        line("overlay", overlays.sheet.copyArea(), true, backend::kShareCopy);
        line("overlay", overlays.sheet.closeArea(), true, backend::kShareClose);
    }
    if (overlays.banner.visible()) line("overlay", overlays.banner.closeRect(), true, "notice-close");
    s << "end\n";
    return s.str();
}

void LayoutDump::print(Engine& engine, const Session& session, const sdl::Viewport& viewport) {
    std::string text = layoutText(engine, session, viewport);
    // The text is never empty, so the first call prints.
    if (text == last_) return;
    last_ = std::move(text);
    std::fputs(last_.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace nb::desktop
