#pragma once
// The game's real scenes, registered once for the tests of this folder.
#include "scenes/registry.h"

namespace nb::backend::test {

inline SceneRegistry& gameScenes() {
    static SceneRegistry r = [] {
        SceneRegistry s;
        registerGameScenes(s);
        return s;
    }();
    return r;
}

}  // namespace nb::backend::test
