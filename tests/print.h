#pragma once
// How the tests print the game's small types in failure messages and parameterised test
// names, instead of their bytes.
#include <ostream>

#include "platform/scene_builder.h"

namespace nb {

inline void PrintTo(Wiring w, std::ostream* os) { *os << (w == Wiring::Tap ? "Tap" : "Button"); }

}  // namespace nb
