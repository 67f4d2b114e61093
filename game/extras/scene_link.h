#pragma once
// A button's way into another scene, set in scene data: the menu reaches the level mode
// and the second sum scene this way, so no game code names them.
#include <string>

#include "platform/scene_object.h"

namespace nb {

class SceneLink final : public Behaviour {
public:
    std::string sceneName;  // public: the scene sets it

    SceneLink();
    std::string_view className() const override { return "SceneLink"; }
    void OpenScene();
};

}  // namespace nb
