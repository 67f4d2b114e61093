/*
 * Expands one list of scene groups twice: first into declarations, then into calls that fill the
 * registry.
 */
#include "scenes/registry.h"

namespace nb {

#define NB_SCENE_GROUP(fn) void fn(SceneRegistry&);
#include "scenes/all_scenes.inc"
#undef NB_SCENE_GROUP

void registerGameScenes([[maybe_unused]] SceneRegistry& registry) {
#define NB_SCENE_GROUP(fn) fn(registry);
#include "scenes/all_scenes.inc"
#undef NB_SCENE_GROUP
}

}  // namespace nb
