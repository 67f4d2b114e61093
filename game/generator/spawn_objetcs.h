#pragma once
// Scatters a pair of dice: as soon as its object is created it copies two template dice and
// puts each copy at a random spot. Pure decoration; it asks nothing.
#include <vector>

#include "platform/scene_object.h"

namespace nb {

class SpawnObjetcs final : public Behaviour {
public:
    // Public field, wired by the scene: entries 0 and 1 are the templates.
    std::vector<GameObject*> dice;

    // World-unit bounds, passed to the draws in this order.
    static constexpr float kX1 = -0.57f, kX2 = 1.26f;
    static constexpr float kY1 = 2.47f, kY2 = -2.0f;

    SpawnObjetcs();
    std::string_view className() const override { return "SpawnObjetcs"; }
    // The copies are made on creation, before any start handler of the scene.
    void awake() override { SpawnObject(); }
    void start() override {}
    void update() override {}

    void SpawnObject();
};

}  // namespace nb
