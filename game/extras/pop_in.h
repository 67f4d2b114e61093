#pragma once
// A mark that pops in: shown small and grown to its size over a moment, with a little
// overshoot. With reduced motion it is simply shown at its size. The object's children grow
// with it about their own centres (a badge and its symbol share one centre).
#include <vector>

#include "platform/scene_object.h"

namespace nb {

class PopIn {
public:
    static constexpr float kSeconds = 0.16f;

    // Shows `object`; `still`: no animation, at its size at once.
    void show(GameObject& object, bool still);
    // Advances the growing by `seconds`; true while it is still growing.
    bool advance(float seconds);
    bool growing() const { return object_ && t_ < kSeconds; }

private:
    struct Part {
        GameObject* object;
        Vec2 size;
    };
    void apply(float share);

    GameObject* object_ = nullptr;
    std::vector<Part> parts_;  // the object and its children with their full sizes
    float t_ = 0;
};

}  // namespace nb
