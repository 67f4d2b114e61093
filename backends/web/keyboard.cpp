/*
 * Turns each key into an answer, a focus move, a press or a pause-card call, and reports whether
 * it was used.
 */
#include "backends/web/keyboard.h"

#include "scenes/style.h"

namespace nb::web {

KeyboardPlay::KeyboardPlay()
    : focus_({.forget = backend::FocusOptions::Forget::OnNewScene, .ring = style::kPaper}) {}

bool KeyboardPlay::moved(const Engine& engine, backend::Move m) {
    focus_.move(engine, m);
    // Reports whether anything holds the focus afterwards, not whether the focus changed.
    return focus_.focused().has_value();
}

bool KeyboardPlay::key(Engine& engine, Key k) {
    using backend::Move;
    switch (k) {
        // The order matters: the arrow moves the focus only when the answer returns false, so one
        // press never does both.
        case Key::Left: return answer(engine, Side::Left) || moved(engine, Move::Left);
        case Key::Right: return answer(engine, Side::Right) || moved(engine, Move::Right);
        case Key::One: return answer(engine, Side::Left);
        case Key::Two: return answer(engine, Side::Right);
        case Key::Up: return moved(engine, Move::Up);
        case Key::Down: return moved(engine, Move::Down);
        case Key::Tab: return moved(engine, Move::Next);
        case Key::BackTab: return moved(engine, Move::Previous);
        case Key::Enter:
        // Even when the press returns false, the key counts as used while something is focused.
        case Key::Space: return focus_.press(engine) || focus_.focused().has_value();
        case Key::Escape: return backend::escape(engine);
        case Key::Pause: return backend::togglePause(engine);
    }
    return false;
}

}  // namespace nb::web
