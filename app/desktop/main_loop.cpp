/*
 * Runs the visible game: opens the window, starts the engine, then alternates a wait and a frame
 * until something quits. Each pass gets a deadline from the previous frame's activity, handles
 * events until then, steps the session by the time passed, composes into the presenter and lets it
 * decide whether anything needs drawing. That answer, the engine's demand and the window's focus
 * choose the activity for the next wait.
 */
#include "app/desktop/main_loop.h"

#include <SDL.h>

#include <memory>

#include "app/desktop/desktop_game.h"
#include "app/desktop/frame_pacing.h"
#include "app/desktop/layout_dump.h"
#include "app/desktop/presenter.h"
#include "app/desktop/timing_report.h"
#include "app/desktop/window_events.h"
#include "app/desktop/window_start.h"
#include "backends/common/frame_demand.h"
#include "backends/sdl/icon.h"
#include "platform/text.h"

namespace nb::desktop {

namespace {

void setIcon(sdl::SdlWindow& window) {
    sdl::Image8 icon = sdl::renderIcon(64);
    if (icon.rgba.empty()) return;
    // The surface borrows the icon's pixels instead of copying them, so `icon` must outlive it.
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.w, icon.h, 32, icon.w * 4,
                                                            SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window.window(), s);
        SDL_FreeSurface(s);
    }
}

}  // namespace

int runWindow(Session& session) {
    const CommandLine& options = session.options();
    sdl::SdlWindow window;
    if (!openGameWindow(session.settings(), Screen::Display, options.software, window)) return kExitFailed;
    window.show();
    setIcon(window);
    auto presenter = std::make_unique<Presenter>(window);
    session.openStore();
    Engine& engine = session.makeEngine(window.viewport().outputW, window.viewport().outputH);
    session.keepOptions();
    engine.loadNow(session.startScene());

    TimingReport timing(options.reportTiming);
    timing.frameStarts(engine.sceneLoads(), 0);
    WindowEvents events(session, window, *presenter);
    if (timing.enabled()) events.onFirstShown = [&timing] { timing.shown(); };
    LayoutDump layout;
    SimulatedAdService& ads = session.ads();
    FramePacer pacer(window.refreshPeriod(), monotonicSeconds(), window.vsync());
    timing.period(window.refreshPeriod());
    // The pacer's first deadline is already due, so starting Busy draws the first frame without a
    // wait.
    Activity activity = Activity::Busy;
    backend::FrameDemand demand{.everyFrame = true, .wakeIn = std::nullopt};
    bool firstFrame = true;
    bool audioOpened = false;
    while (!events.quit()) {
        const double deadline = pacer.deadline(activity, monotonicSeconds(), demand.wakeIn);
        bool input = false;
        const bool wasHidden = events.hidden();
        for (;;) {
            // Worked out again after each batch of events. With 10 ms left this waits 8 ms; with 2
            // ms left it gives 0, and the wait moves on to its precise end.
            const int timeoutMs = FramePacer::coarseWaitMs(deadline, monotonicSeconds());
            SDL_Event ev;
            // With no time left this polls, so events already queued are still handled before the
            // frame.
            const bool got = timeoutMs > 0 ? SDL_WaitEventTimeout(&ev, timeoutMs) != 0 : SDL_PollEvent(&ev) != 0;
            if (got) {
                // handle() stands first in the `||` so that it runs for each event, even once
                // `input` is true.
                input = events.handle(ev) || input;
                while (!events.quit() && SDL_PollEvent(&ev)) input = events.handle(ev) || input;
            }
            // A change of hidden state ends the wait, since the deadline was chosen for the old
            // state. Input cuts only an idle wait short; at the display's rate it waits for the
            // deadline, which keeps frames evenly spaced.
            if (events.quit() || events.hidden() != wasHidden ||
                (input && FramePacer::inputStartsFrame(activity) && !events.hidden()))
                break;
            if (timeoutMs <= 0) {
                // The last part of the wait, to the deadline itself; what came meanwhile is
                // this frame's. A wake for something due is precise too, or its frame would
                // come just too early for it and run again at once.
                if (FramePacer::preciseEnd(activity) || demand.wakeIn) sleepUntil(deadline);
                while (!events.quit() && SDL_PollEvent(&ev)) input = events.handle(ev) || input;
                break;
            }
        }
        if (events.quit()) break;
        const std::int64_t wakeNs = monotonicNs();
        const std::int64_t wakeCpuNs = timing.enabled() ? threadCpuNs() : 0;
        const double now = double(wakeNs) * 1e-9;
        if (events.hidden()) {
            // Moves the start of the next frame's time up to this look, so the first frame after
            // hiding covers only the time since the last look.
            pacer.skipHidden(now);
            activity = Activity::Hidden;
            continue;
        }
        timing.frameStarts(engine.sceneLoads(), wakeNs);
        const double dt = pacer.startFrame(now, activity);
        session.frame(dt);
        session.audio().idle();
        if (engine.quitRequested()) break;
        session.afterFrame(engine);
        session.compose(engine, presenter->next());
        const bool changed = presenter->show();
        if (changed && timing.enabled()) timing.frame(wakeNs, monotonicNs(), threadCpuNs() - wakeCpuNs);
        if (changed && firstFrame) {
            firstFrame = false;
            timing.firstFrame(quoted(engine.sceneName()));
        }
        if (options.dumpLayout) layout.print(engine, session, window.viewport());
        if (!audioOpened) {
            // After the first frame is up, so the window is not kept waiting for a sound device.
            audioOpened = true;
            session.audio().open();
        }
        // Away (another window has the focus) nothing moves: the slow heartbeat is enough.
        demand = backend::frameDemand(engine, ads, changed);
        activity = demand.everyFrame && !session.away() ? Activity::Busy : Activity::Idle;
    }
    timing.flush();
    // The presenter holds references to the window and its renderer, so it goes before the window
    // closes.
    session.dropEngine();
    session.audio().close();
    presenter.reset();
    closeGameWindow(window);
    return kExitOk;
}

}  // namespace nb::desktop
