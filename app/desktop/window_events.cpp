#include "app/desktop/window_events.h"

#include "app/desktop/key_map.h"

namespace nb::desktop {

bool WindowEvents::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: quit_ = true; return true;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their own finger events count instead.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            session_.pointer(window_.viewport().windowToRef(float(ev.button.x), float(ev.button.y)),
                             window_.viewport());
            return true;
        case SDL_FINGERDOWN:
            session_.pointer(window_.viewport().touchToRef(ev.tfinger.x, ev.tfinger.y), window_.viewport());
            return true;
        case SDL_KEYDOWN: pressKey(session_, ev.key); return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: presenter_.resetDevice(); return true;
        case SDL_WINDOWEVENT:
            if (ev.window.windowID != window_.id()) return false;
            return windowEvent(ev.window);
        default: return false;  // mouse motion and the like: no frame for them
    }
}

bool WindowEvents::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
            if (!shown_) {
                shown_ = true;
                if (onFirstShown) onFirstShown();
            }
            setHidden(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: setHidden(false); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: setHidden(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setFocused(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            window_.updateViewport();
            PlatformInfo& p = session_.engine().platform();
            p.screenWidth = window_.viewport().outputW;
            p.screenHeight = window_.viewport().outputH;
            presenter_.invalidate();
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: presenter_.invalidate(); break;
        default: return false;
    }
    return true;
}

void WindowEvents::setHidden(bool hidden) {
    hidden_ = hidden;
    presenter_.invalidate();
    const bool paused = hidden_ || focusLost_;
    if (paused != paused_) {
        paused_ = paused;
        session_.engine().setPaused(paused);
    }
}

void WindowEvents::setFocused(bool focused) {
    focusLost_ = !focused;
    setHidden(hidden_);
}

}  // namespace nb::desktop
