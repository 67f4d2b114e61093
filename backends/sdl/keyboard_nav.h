#pragma once
// Keyboard play on the desktop: the shared pieces, with the answer keys tapping the answer as
// a pointer would. No SDL here; the app maps keys to these calls.
#include "backends/common/keyboard.h"
#include "backends/sdl/overlays.h"

namespace nb::sdl {

using backend::Focusable;
using backend::focusables;
using backend::hasAnswers;
using backend::inputRects;
using backend::Move;
using backend::referenceRect;

using AnswerSide = backend::Side;
// Taps the answer object sitting on that side, as a player's tap would (its button and its tap
// target). False when the scene has no answer pair taking input, or something covers it.
inline bool answer(Engine& engine, AnswerSide side) {
    return backend::answer(engine, side, backend::AnswerPress::PointerTap);
}

// The focus is forgotten on every scene built, a reload of the same scene too.
using FocusNavigator = backend::FocusNavigator;

}  // namespace nb::sdl
