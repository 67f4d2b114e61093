#pragma once
// Keyboard play, as on the desktop: Left/Right or 1/2 answer with the number in the left or
// right slot; Tab, Shift+Tab and the arrows move a focus ring among the buttons a player could
// press right now; Enter or Space presses the focused one; Escape and P open and close the
// pause card (Escape also cancels an asking card). The page maps its key codes here.
#include <optional>
#include <string>

#include "backends/common/keyboard.h"
#include "backends/web/overlay.h"

namespace nb::web {

// The page sends these as their numbers: keep the order.
enum class Key { Left, Right, Up, Down, Tab, BackTab, Enter, Space, One, Two, Escape, Pause };

using backend::Focusable;
using backend::focusables;
using backend::referenceRect;

using backend::answer;
using Side = backend::Side;

class KeyboardPlay {
public:
    KeyboardPlay();
    // Handles a key for the game; false when the key means nothing here.
    bool key(Engine& engine, Key k);
    // A pointer was used: the ring hides until the next key.
    void hide() { focus_.hide(); }
    void focusOn(const Engine& engine, const std::string& name) { focus_.focusOn(engine, name); }
    bool visible() const { return focus_.visible(); }
    const std::optional<std::string>& focused() const { return focus_.focused(); }
    // Keeps the focus on a button that still exists; forgets it when the scene changes.
    void refresh(const Engine& engine) { focus_.refresh(engine); }
    void appendRing(const Engine& engine, DrawList& list) const { focus_.append(engine, list); }

private:
    bool moved(const Engine& engine, backend::Move m);

    backend::FocusNavigator focus_;
};

}  // namespace nb::web
