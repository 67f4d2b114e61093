#pragma once
// A width probe: works out, from the screen's aspect, how wide the object would be in the
// 720 x 1280 design, and writes it to the debug log. It changes nothing.
#include "platform/scene_object.h"

namespace nb {

class CameraResize final : public Behaviour {
public:
    std::string_view className() const override { return "CameraResize"; }
    void start() override;
    void update() override {}

    double newObjectWidth() const { return NewObjectWidth; }

private:
    double NewObjectWidth = 0;
    float OldObjectWidth = 0;
};

}  // namespace nb
