#include "app/desktop/key_map.h"

#include "backends/common/keyboard.h"

namespace nb::desktop {

using sdl::AnswerSide;
using sdl::Move;

void pressKey(Session& session, const SDL_KeyboardEvent& k) {
    const SDL_Keycode key = k.keysym.sym;
    const bool repeat = k.repeat != 0;
    const bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    Engine& e = session.engine();
    Overlays& o = session.overlays();
    SimulatedAdService& ads = session.ads();

    if (key == SDLK_ESCAPE && !repeat) {
        // The backend's own sheet and notice close first, as a phone's back key closes dialogs.
        if (o.sheet.isOpen()) o.sheet.close();
        else if (o.banner.visible()) o.banner.dismiss();
        else if (session.options().android) {  // the phone's back key
            if (!ads.handleBack()) e.pressBack();
        } else if (!ads.blocksInput()) {
            backend::escape(e);  // the pause card (or away from an asking card)
        }
        return;
    }
    if (key == SDLK_m && !repeat) {
        session.toggleMute();
        return;
    }
    if (key == SDLK_p && !repeat) {
        if (!o.sheet.isOpen() && !ads.blocksInput()) backend::togglePause(e);
        return;
    }
    if (o.sheet.isOpen()) {
        if (key == SDLK_TAB || key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT) {
            if (o.sheetFocusShown) o.sheet.moveFocus();
            o.sheetFocusShown = true;
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) && !repeat) {
            if (o.sheetFocusShown) o.sheet.press(o.sheet.focus());
            else o.sheetFocusShown = true;
        }
        return;
    }
    if (ads.blocksInput()) return;
    const bool answers = sdl::hasAnswers(e);
    switch (key) {
        case SDLK_1: case SDLK_KP_1:
            if (!repeat) sdl::answer(e, AnswerSide::Left);
            return;
        case SDLK_2: case SDLK_KP_2:
            if (!repeat) sdl::answer(e, AnswerSide::Right);
            return;
        case SDLK_LEFT:
            if (answers) { if (!repeat) sdl::answer(e, AnswerSide::Left); }
            else o.focus.move(e, Move::Left);
            return;
        case SDLK_RIGHT:
            if (answers) { if (!repeat) sdl::answer(e, AnswerSide::Right); }
            else o.focus.move(e, Move::Right);
            return;
        case SDLK_UP: o.focus.move(e, Move::Up); return;
        case SDLK_DOWN: o.focus.move(e, Move::Down); return;
        case SDLK_TAB: o.focus.move(e, shift ? Move::Previous : Move::Next); return;
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE:
            if (!repeat) o.focus.press(e);
            return;
        default: return;
    }
}

}  // namespace nb::desktop
