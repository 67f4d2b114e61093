#include "game/extras/clock_warning.h"

#include <cmath>

#include "game/timer/question_timer.h"

namespace nb {

void ClockWarning::start() {
    calm_ = bar->color;
    size_ = bar->gameObject().size();
}

void ClockWarning::update() {
    const QuestionTimer* timer = clock ? clock->get<QuestionTimer>() : nullptr;
    // Only while the clock still runs: an answer removes the timer, a time-out ends its bar.
    const bool on = timer && timer->isOverBar() && timer->timeLeft() > 0 &&
                    timer->timeLeft() <= kWarnSeconds;
    if (!on) {
        if (warning_) show(false, 0);
        return;
    }
    phase_ += ctx().time.deltaTime();
    const bool still = ctx().playerOptions.get().reducedMotion;
    // 0 to 1 and back, kPulseHz times a second; a still bar stays at its fullest.
    const float pulse = still ? 1.0f : 0.5f + 0.5f * std::cos(phase_ * kPulseHz * 2 * 3.14159265f);
    show(true, pulse);
}

void ClockWarning::show(bool on, float pulse) {
    warning_ = on;
    GameObject& o = bar->gameObject();
    if (!on) {
        bar->color = calm_;
        o.setSize(size_);
        return;
    }
    // The pulse brightens the warning colour a little and swells the bar by a few units.
    const float lift = 0.18f * pulse;
    bar->color = {warningColor.r + (1 - warningColor.r) * lift, warningColor.g + (1 - warningColor.g) * lift,
                  warningColor.b + (1 - warningColor.b) * lift, calm_.a};
    const float height = size_.y * (thicker + 0.15f * pulse);
    o.setSize({size_.x, height});
}

}  // namespace nb
