#pragma once
// Scene data's way to run a public handler once when the scene starts, for handlers that
// no code calls (the level scene shows its stored level this way).
#include <string>

#include "platform/scene_object.h"

namespace nb {

class CallOnStart final : public Behaviour {
public:
    // Public fields, wired by the scene.
    Behaviour* target = nullptr;
    std::string handler;

    std::string_view className() const override { return "CallOnStart"; }
    void start() override;
};

}  // namespace nb
