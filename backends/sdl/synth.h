#pragma once
// The game's two sounds, made in code: a light "tap" and a soft low "buzz". Both are quiet,
// start and end at silence and have no sharp edges (the players are often children).
#include <string_view>
#include <vector>

namespace nb::sdl {

// Mono samples in -1..1 at `sampleRate`; empty for an id the game does not have.
std::vector<float> synthesize(std::string_view clip, int sampleRate);

}  // namespace nb::sdl
