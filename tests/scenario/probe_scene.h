#pragma once
// Scenes for testing the scenario runner: every component kind and one behaviour that
// reaches every service a script can observe.
#include "platform/scene_builder.h"

namespace nb {

// "Probe" and "Second Scene".
void registerProbeScenes(SceneRegistry& registry);

}  // namespace nb
