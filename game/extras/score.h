#pragma once
// A behaviour without content, kept for the scenes that carry it.
#include "platform/scene_object.h"

namespace nb {

class Score final : public Behaviour {
public:
    std::string_view className() const override { return "Score"; }
    void start() override {}
    void update() override {}
};

}  // namespace nb
