#pragma once
// What SDL's events mean for the game: the mouse and fingers as press, move and release, keys,
// the window shown, hidden, focused, resized or exposed, the renderer reset, and quitting.
// Hidden or unfocused, the player is away: the game is paused and its clock stops
// (Session::setAway).
#include <SDL.h>

#include <functional>

#include "app/desktop/presenter.h"
#include "app/desktop/session.h"
#include "backends/sdl/sdl_window.h"

namespace nb::desktop {

class WindowEvents {
public:
    WindowEvents(Session& session, sdl::SdlWindow& window, Presenter& presenter)
        : session_(session), window_(window), presenter_(presenter) {}

    // True when the game or an overlay took the event, a reason to draw a frame now.
    bool handle(const SDL_Event& e);
    bool quit() const { return quit_; }
    bool hidden() const { return hidden_; }
    // Called when the window is first shown.
    std::function<void()> onFirstShown;

private:
    void setHidden(bool hidden);
    void setFocused(bool focused);
    bool windowEvent(const SDL_WindowEvent& e);
    Vec2 mouse(int x, int y) const;  // window points to reference units
    Vec2 touch(const SDL_TouchFingerEvent& f) const;
    static int finger(const SDL_TouchFingerEvent& f);

    Session& session_;
    sdl::SdlWindow& window_;
    Presenter& presenter_;
    bool hidden_ = false;
    bool focusLost_ = false;
    bool quit_ = false;
    bool shown_ = false;
};

}  // namespace nb::desktop
