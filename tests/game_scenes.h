#pragma once
// The game's real scenes, registered once for every test that plays them.
#include "scenes/registry.h"

namespace nb::testing {

inline const SceneRegistry& gameScenes() {
    static const SceneRegistry r = [] {
        SceneRegistry s;
        registerGameScenes(s);
        return s;
    }();
    return r;
}

}  // namespace nb::testing
