/*
 * Translates SDL events into calls on the session, the window and the presenter, and tells the
 * caller whether a frame is worth drawing. Pointer positions go through the window's viewport
 * first, so the session sees reference units. Window events end in two flags, hidden and focus
 * lost, which together decide whether the player is away.
 */
#include "app/desktop/window_events.h"

#include "app/desktop/key_map.h"

#include <cstdint>

namespace nb::desktop {

bool WindowEvents::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT: quit_ = true; return true;
        // Touch screens also send mouse events; their own finger events count instead.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            return session_.pointerDown(Session::kMousePointer, mouse(ev.button.x, ev.button.y),
                                        window_.viewport());
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
            return session_.pointerUp(Session::kMousePointer, mouse(ev.button.x, ev.button.y));
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
            return session_.pointerMove(Session::kMousePointer, mouse(ev.motion.x, ev.motion.y));
        case SDL_FINGERDOWN:
            return session_.pointerDown(finger(ev.tfinger), touch(ev.tfinger), window_.viewport());
        case SDL_FINGERMOTION: return session_.pointerMove(finger(ev.tfinger), touch(ev.tfinger));
        case SDL_FINGERUP: {
            // A lifted finger leaves no hover behind.
            const int id = finger(ev.tfinger);
            const bool up = session_.pointerUp(id, touch(ev.tfinger));
            // pointerLeave stands on the left of the || so that it runs even when the release was
            // taken; the other way round a true result would skip it.
            return session_.pointerLeave(id) || up;
        }
        case SDL_KEYDOWN: pressKey(session_, ev.key); return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: presenter_.resetDevice(); return true;
        case SDL_WINDOWEVENT:
            if (ev.window.windowID != window_.id()) return false;
            return windowEvent(ev.window);
        default: return false;  // the rest: no frame for them
    }
}

Vec2 WindowEvents::mouse(int x, int y) const { return window_.viewport().windowToRef(float(x), float(y)); }

Vec2 WindowEvents::touch(const SDL_TouchFingerEvent& f) const { return window_.viewport().touchToRef(f.x, f.y); }

// The mask keeps the low 30 bits and the 1 is added afterwards, so the result lies between 1 and
// 1073741824 and fits an int. A fingerId of 0 becomes 1.
int WindowEvents::finger(const SDL_TouchFingerEvent& f) {
    // Any number but the mouse's; a finger keeps its number while it is down.
    return 1 + int(std::uint64_t(f.fingerId) & 0x3fffffff);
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
        case SDL_WINDOWEVENT_FOCUS_LOST:
            session_.pointerCancel();  // its release will come to another window
            setFocused(false);
            break;
        // Returns the session's own answer, so the mouse leaving asks for a frame only when the
        // session says it mattered.
        case SDL_WINDOWEVENT_LEAVE: return session_.pointerLeave(Session::kMousePointer);
        case SDL_WINDOWEVENT_FOCUS_GAINED: setFocused(true); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            // Has to come first: the sizes copied into the platform info below are read from the
            // viewport.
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

// Also runs when only the focus changed, so it stores the flag, asks for a redraw and works out
// the away state anew from both flags.
void WindowEvents::setHidden(bool hidden) {
    hidden_ = hidden;
    presenter_.invalidate();
    // Losing the focus to another window is leaving the game as much as hiding it is.
    session_.setAway(hidden_ || focusLost_);
}

void WindowEvents::setFocused(bool focused) {
    focusLost_ = !focused;
    // Passes the hidden state on unchanged, just to have the away state settled. A window restored
    // without focus has hidden_ false and focusLost_ true, so the player stays away until the
    // focus returns.
    setHidden(hidden_);
}

}  // namespace nb::desktop
