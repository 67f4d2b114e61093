/*
 * Offers each key to one taker: the open share sheet first, then an ad covering the game, then the
 * game itself, where answers come before the focus ring. The result tells the backend whether the
 * key was used up, so a key can count as handled without doing anything. Held keys are filtered
 * here, before the sheet, the ads or the engine see them.
 */
#include "backends/common/key_map.h"

#include "platform/palette.h"

namespace nb::backend {

KeyboardPlay::KeyboardPlay(ShareSheet& sheet)
    // A reload of the same scene (the next question) keeps the focus on its button, so a
    // keyboard player does not lose their place.
    : sheet_(sheet), focus_({.forget = FocusOptions::Forget::OnNewScene, .ring = palette::kPaper}) {}

// The focused button is kept, so the next move shows the ring there again instead of starting
// over.
void KeyboardPlay::hide() {
    keyboardInUse_ = false;
    focus_.hide();
}

bool KeyboardPlay::moved(const Engine& engine, Move m) {
    focus_.move(engine, m);
    // False only when there is no button to focus; an arrow with nothing further in its direction
    // still counts as handled.
    return focus_.focused().has_value();
}

bool KeyboardPlay::sheetKey(KeyPress k) {
    using SheetKey = ShareSheet::Key;
    switch (k.key) {
        case Key::Escape:
            if (!k.repeat) sheet_.handleKey(SheetKey::Escape);
            return true;
        case Key::Tab:
        case Key::BackTab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: return sheet_.handleKey(SheetKey::Move);
        case Key::Enter:
        case Key::Space:
            if (!k.repeat) sheet_.handleKey(SheetKey::Press);
            return true;
        case Key::One:
        case Key::Two:
        case Key::Pause: return true;  // the game behind the sheet takes nothing
    }
    return true;
}

bool KeyboardPlay::adKey(SimulatedAdService& ads, KeyPress k) {
    using AdKey = SimulatedAdService::Key;
    switch (k.key) {
        // A repeat stops at the first test: it counts as handled and never reaches the ad.
        case Key::Escape: return k.repeat || ads.handleKey(AdKey::Back);
        case Key::Tab:
        case Key::BackTab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right: return ads.handleKey(AdKey::Move);
        case Key::Enter:
        case Key::Space: return k.repeat || ads.handleKey(AdKey::Press);
        case Key::One:
        case Key::Two:
        case Key::Pause: return true;  // the game behind takes nothing
    }
    return true;
}

bool KeyboardPlay::key(Engine& engine, KeyPress k, SimulatedAdService& ads) {
    if (!sheet_.isOpen() && ads.blocksInput()) {
        keyboardInUse_ = true;
        return adKey(ads, k);
    }
    // Passing false is enough: either no ad covers the game, or the sheet is open and takes the
    // key before the flag is read.
    return key(engine, k, false);
}

bool KeyboardPlay::key(Engine& engine, KeyPress k, bool gameBlocked) {
    keyboardInUse_ = true;
    if (sheet_.isOpen()) return sheetKey(k);
    if (gameBlocked) return k.key != Key::Escape;
    auto side = [&](Side s) {
        // A fresh press that finds no answer to give, or a covered one, falls through to the focus
        // ring.
        if (!k.repeat && answer(engine, s)) return true;
        // Held down, it neither answers the next question nor wanders off the answers.
        if (k.repeat && hasAnswers(engine)) return true;
        return moved(engine, s == Side::Left ? Move::Left : Move::Right);
    };
    switch (k.key) {
        case Key::Left: return side(Side::Left);
        case Key::Right: return side(Side::Right);
        case Key::One: return !k.repeat && answer(engine, Side::Left);
        case Key::Two: return !k.repeat && answer(engine, Side::Right);
        case Key::Up: return moved(engine, Move::Up);
        case Key::Down: return moved(engine, Move::Down);
        case Key::Tab: return moved(engine, Move::Next);
        case Key::BackTab: return moved(engine, Move::Previous);
        case Key::Enter:
        case Key::Space:
            // A held key presses nothing, and is kept from the page only while the ring shows.
            if (k.repeat) return focus_.visible();
            // A press that only brought up the ring returns false, so the focus decides: the key
            // was used unless there was no button to show.
            return focus_.press(engine) || focus_.focused().has_value();
        case Key::Escape: return !k.repeat && escape(engine);
        case Key::Pause: return !k.repeat && togglePause(engine);
    }
    return false;
}

void KeyboardPlay::appendRing(const Engine& engine, DrawList& list, bool gameBlocked) const {
    if (sheet_.isOpen() || gameBlocked) return;
    focus_.append(engine, list);
}

}  // namespace nb::backend
