#pragma once
// What each key does, the same on every backend; a backend only turns its own key codes into
// these keys.
//   Left/Right, 1/2     answer with the number in the left or right slot. Where there is no
//                       answer to give (none on screen, or a card covers them), Left and Right
//                       move the focus ring instead, as the other arrows do.
//   Up/Down, Tab, Shift+Tab   move the focus ring among the buttons a player could press.
//   Enter/Space         press the focused button (the first key only shows the ring).
//   P                   opens the pause card of a question or of the level scene, and resumes.
//   Escape              closes the share sheet; otherwise cancels an asking card or opens and
//                       closes the pause card. A backend with notices or a back key of its own
//                       looks at Escape first.
// While the share sheet is open it takes every key: moves go between its two controls. A held
// key that repeats moves the ring again, but never answers or presses twice. While an ad's
// video or card covers the game, its one control (skip, close) takes the keys the same way and
// Escape is the back key (a card closes, a video plays on); the game takes none.
#include <optional>
#include <string>

#include "ads/simulated_ad_service.h"
#include "backends/common/keyboard.h"
#include "backends/common/share_sheet.h"

namespace nb::backend {

// The browser page sends these as their numbers: keep the order.
enum class Key { Left, Right, Up, Down, Tab, BackTab, Enter, Space, One, Two, Escape, Pause };

struct KeyPress {
    Key key;
    bool repeat = false;  // held down: the system repeats it
};

class KeyboardPlay {
public:
    // The sheet it hands keys to while that is open.
    explicit KeyboardPlay(ShareSheet& sheet);

    // Handles a key; false when it meant nothing here (so the backend or the page may use it).
    // `gameBlocked`: something over the game (a video, an interstitial) takes its input, so
    // keys for the game are swallowed; Escape is then left to the backend.
    bool key(Engine& engine, KeyPress k, bool gameBlocked = false);
    // The same, with the ad service's overlay taking the keys while it covers the game.
    bool key(Engine& engine, KeyPress k, SimulatedAdService& ads);

    // A pointer was used: the ring hides until the next key.
    void hide();
    // The last input was a key (a sheet it opens shows its ring at once).
    bool keyboardInUse() const { return keyboardInUse_; }
    // The focus moved to this button from outside (the browser's own focus on its mirror).
    void focusOn(const Engine& engine, const std::string& name) { focus_.focusOn(engine, name); }
    bool visible() const { return focus_.visible(); }
    const std::optional<std::string>& focused() const { return focus_.focused(); }
    // After each frame: keeps the focus on a button that still exists; forgets it when the
    // scene changes.
    void refresh(const Engine& engine) { focus_.refresh(engine); }
    // The ring around the focused button, unless the sheet or something over the game is up.
    void appendRing(const Engine& engine, DrawList& list, bool gameBlocked = false) const;

private:
    bool sheetKey(KeyPress k);
    static bool adKey(SimulatedAdService& ads, KeyPress k);
    bool moved(const Engine& engine, Move m);

    ShareSheet& sheet_;
    FocusNavigator focus_;
    bool keyboardInUse_ = false;
};

}  // namespace nb::backend
