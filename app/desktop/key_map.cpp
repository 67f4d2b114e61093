#include "app/desktop/key_map.h"

#include <optional>

namespace nb::desktop {

namespace {

using backend::Key;

// SDL's keys as the keys every backend shares (backends/common/key_map.h says what each does).
std::optional<Key> sharedKey(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return (k.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_1:
        case SDLK_KP_1: return Key::One;
        case SDLK_2:
        case SDLK_KP_2: return Key::Two;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_p: return Key::Pause;
        default: return std::nullopt;
    }
}

}  // namespace

void pressKey(Session& session, const SDL_KeyboardEvent& k) {
    const bool repeat = k.repeat != 0;
    Overlays& o = session.overlays();
    if (k.keysym.sym == SDLK_m) {
        if (!repeat) session.toggleMute();
        return;
    }
    const std::optional<Key> key = sharedKey(k.keysym);
    if (!key) return;
    SimulatedAdService& ads = session.ads();
    Engine& e = session.engine();
    if (o.banner.visible() && !o.sheet.isOpen() && *key != Key::Escape) {
        // A notice waits to be read: Enter or Space is its OK; the game takes no key meanwhile.
        if ((*key == Key::Enter || *key == Key::Space) && !repeat) o.banner.dismiss();
        return;
    }
    if (*key == Key::Escape && !o.sheet.isOpen()) {
        // Under the sheet the notice closes first, as a phone's back key closes dialogs; with
        // --android Escape is then the back key, else the game's (its pause card).
        if (repeat) return;
        if (o.banner.visible()) {
            o.banner.dismiss();
            return;
        }
        if (session.options().android) {
            if (!ads.handleBack()) e.pressBack();
            return;
        }
    }
    o.keys.key(e, {*key, repeat}, ads);
}

}  // namespace nb::desktop
