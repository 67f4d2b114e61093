#pragma once
// Shows a panel when a stored integer lies outside a range: one panel past the end, one
// before the start. The level scene uses it to say that every level is solved (and how to
// start again) instead of showing an empty screen.
#include <cstdint>
#include <string>

#include "platform/scene_object.h"

namespace nb {

class OutOfRangePanels final : public Behaviour {
public:
    // Public fields, wired by the scene.
    std::string key;
    std::int32_t fallback = 0;  // what a missing key reads as
    std::int32_t first = 0;
    std::int32_t last = 0;
    GameObject* pastLast = nullptr;     // shown when the value is above `last`
    GameObject* beforeFirst = nullptr;  // shown when the value is below `first`

    std::string_view className() const override { return "OutOfRangePanels"; }
    void start() override;
};

}  // namespace nb
