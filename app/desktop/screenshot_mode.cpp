/*
 * Plays a fixed number of frames without a display and saves the last state as a PNG. The game
 * gets there either through a script, which sets up its own start, or by loading the start scene
 * on the real store or a copy. Both ways then share one path: compose, render, read the pixels
 * back, write the file and take everything down in order.
 */
#include "app/desktop/screenshot_mode.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/desktop_game.h"
#include "app/desktop/layout_dump.h"
#include "app/desktop/presenter.h"
#include "app/desktop/script_mode.h"
#include "app/desktop/window_start.h"
#include "backends/sdl/png.h"

namespace nb::desktop {

namespace {

// Game time per step, whatever the real time taken: 30 frames are half a second of play on a fast
// or slow machine.
constexpr double kFrame = 1.0 / 60;

}  // namespace

int runScreenshot(Session& session) {
    const CommandLine& options = session.options();
    // No display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Both drivers are set before the window opens, because SDL reads them when its subsystems
    // start; the 1 replaces values already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlWindow window;
    if (!openGameWindow(session.settings(), Screen::Offscreen, true, window)) return kExitFailed;
    auto presenter = std::make_unique<Presenter>(window);
    const int outputW = window.viewport().outputW, outputH = window.viewport().outputH;
    std::optional<ScriptedStart> script;  // its parts outlive the engine made on them
    if (options.script) {
        script.emplace(session, outputW, outputH);
        // A failed script ends the run with its own code and no picture, after the same teardown
        // as below.
        if (int code = script->run(); code != kExitOk) {
            session.dropEngine();
            presenter.reset();
            closeGameWindow(window);
            return code;
        }
        // A script leaves the game where it wants it: one frame to draw it, unless asked.
        const int frames = options.frames.value_or(1);
        for (int i = 0; i < frames; ++i) session.frame(kFrame);
    } else {
        // A picture changes no one's progress; with --store it plays on that file for real.
        if (options.storePath) session.openStore();
        else session.openStoreCopy();
        session.makeEngine(outputW, outputH).loadNow(session.startScene());
        const int frames = options.frames.value_or(kDefaultScreenshotFrames);
        for (int i = 0; i < frames; ++i) session.frame(kFrame);
    }
    Engine& engine = session.engine();
    session.afterFrame(engine);
    DrawList frame;
    session.compose(engine, frame);
    // Rendered but not presented, since SDL does not promise the buffer's contents after a
    // present.
    presenter->render(frame);
    sdl::Image8 img;
    std::string error;
    int code = kExitOk;
    if (!window.readPixels(img.rgba, img.w, img.h)) {
        std::fprintf(stderr, "numblaze: cannot read the frame back: %s\n", SDL_GetError());
        code = kExitFailed;
    } else if (!sdl::writePng(*options.screenshot, img, error)) {
        std::fprintf(stderr, "numblaze: cannot write the screenshot: %s\n", error.c_str());
        code = kExitFailed;
    }
    // Printed even when saving the picture failed; the exit code still tells of the failure.
    if (options.dumpLayout) LayoutDump().print(engine, session, window.viewport());
    session.dropEngine();
    presenter.reset();
    closeGameWindow(window);
    return code;
}

}  // namespace nb::desktop
