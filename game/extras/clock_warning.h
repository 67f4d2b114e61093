#pragma once
// A clock you can read at a glance: in the last seconds of a question the time bar turns to
// the warning colour, grows thicker and pulses gently, so the shape tells it as well as the
// colour (with reduced motion it only turns and thickens). The timer itself is untouched: the
// warning reads the time it has left.
#include "platform/scene_object.h"

namespace nb {

class ClockWarning final : public Behaviour {
public:
    static constexpr float kWarnSeconds = 1.5f;
    static constexpr float kPulseHz = 2.5f;

    // Public fields, wired by the scene.
    Image* bar = nullptr;          // the time bar's fill
    GameObject* clock = nullptr;   // the object that carries the question's timer
    Color warningColor;            // the bar's colour while it warns
    float thicker = 1.35f;         // the bar's height while it warns, as a share of its own

    std::string_view className() const override { return "ClockWarning"; }
    void start() override;
    void update() override;
    bool warns() const { return warning_; }

private:
    void show(bool on, float pulse);

    Color calm_;
    Vec2 size_;
    float phase_ = 0;
    bool warning_ = false;
};

}  // namespace nb
