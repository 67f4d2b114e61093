#pragma once
// One level's layout: when the level's object becomes active, the scene's single pair of
// answer buttons ("Right" and "Wrong") moves onto this level's two answers and shows them,
// so each level decides on which side its right answer stands.
#include <cstdint>

#include "platform/scene_object.h"

namespace nb {

class LevelLayout final : public Behaviour {
public:
    // Public fields, wired by the scene.
    GameObject* question = nullptr;   // the shared answers and clock, hidden until a level shows
    GameObject* rightSlot = nullptr;  // where this level's right answer stands
    GameObject* wrongSlot = nullptr;
    std::int32_t rightAnswer = 0;
    std::int32_t wrongAnswer = 0;

    std::string_view className() const override { return "LevelLayout"; }
    void start() override;
};

}  // namespace nb
