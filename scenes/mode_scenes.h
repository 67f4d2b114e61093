#pragma once
// The seven question scenes, made by one builder from a row of looks per mode.
#include <string_view>

#include "platform/scene_builder.h"

namespace nb {

// Length of the triple-sum scene's falseRandomNumber: the wrong answer there is the right
// one plus 1, 2 or 3 (3 twice as often). Every wrong answer stays within one die's worth of
// pips, so both numbers look plausible, and half of them are multiples of three like the
// right one, so divisibility alone does not give the answer away. Longer arrays spread the
// wrong answers further up and make them easier to spot by size.
inline constexpr int kTripleSpreadLength = 4;

// Builds the question scene `scene` ("Add", "New Scene 4", "DoubleIT", ...), wired for the
// answer path of the builder's options.
void buildModeScene(SceneBuilder& b, std::string_view scene);

void registerModeScenes(SceneRegistry& registry);

}  // namespace nb
