#pragma once
#include "platform/scene_builder.h"

namespace nb {

// Registers every scene of the game under its name.
void registerGameScenes(SceneRegistry& registry);

// The scene the application opens first.
inline constexpr std::string_view kFirstScene = "MainMenu";

}  // namespace nb
