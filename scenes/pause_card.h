#pragma once
// The pause button and its card, shared by the question scenes and the level scene. The
// card lies over everything, so it is built last; the button sits in the scene's HUD.
#include <string>

#include "game/extras/pause_menu.h"
#include "platform/scene_builder.h"

namespace nb {

// The behaviour (object "PauseMenu"); `home` and `homeHandler` are the scene's way home.
PauseMenu& pauseMenu(SceneBuilder& b, Behaviour& home, std::string homeHandler);
// "pauseButton": a square button of side `size` centred on `centre`.
GameObject& pauseButton(SceneBuilder& b, PauseMenu& menu, Vec2 centre, float size);
// "pausePanel", hidden: "resumeButton", "pauseSound", "pauseOptions" (into the Options screen,
// which comes back to the scene `from`) and "pauseHome" on a card.
void pausePanel(SceneBuilder& b, PauseMenu& menu, std::string_view from);

}  // namespace nb
