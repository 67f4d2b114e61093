/*
 * Exposes OpenScene by name; it loads whatever sceneName holds when called.
 */
#include "game/extras/scene_link.h"

namespace nb {

SceneLink::SceneLink() { expose("OpenScene", [this] { OpenScene(); }); }

void SceneLink::OpenScene() { ctx().scenes.load(sceneName); }

}  // namespace nb
