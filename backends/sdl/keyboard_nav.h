#pragma once
// Keyboard play on the desktop: the shared pieces. No SDL here; the app maps keys to these calls.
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
using backend::answer;

// The focus is forgotten on every scene built, a reload of the same scene too.
using FocusNavigator = backend::FocusNavigator;

}  // namespace nb::sdl
