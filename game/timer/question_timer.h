#pragma once
// The question timer family: one timer driven by its row; the eight named classes only
// pick their row.
#include <array>
#include <string_view>

#include "game/state/modes.h"
#include "game/timer/timeout_target.h"
#include "platform/scene_object.h"

namespace nb {

struct TimerRow {
    std::string_view className;
    std::string_view controllerClass;  // the type its behaviourScript is wired to
    std::string_view scene;            // what ReloadScene loads
    float maxTime;                     // default countdown, seconds
    float reloadDelay;                 // seconds before ReloadScene
    bool buttonVariant;                // blocks buttons and clears tags instead of tap targets
};

inline constexpr std::array<TimerRow, 8> kTimerRows{{
    {"TimerScript", "NewBehaviourScript", scene::Add, 5, 0.4f, false},
    {"TimerScript1", "NewBehaviourScript1", scene::Add2, 5, 0.4f, false},
    {"TimeScript2X", "NewBehaviourScript2X", scene::DoubleIt, 5, 0.4f, false},
    {"TimerScript2X", "NewBehaviourScript2X", scene::DoubleIt, 5, 0.2f, true},
    {"TimeScript3X", "NewBehaviourScript3X", scene::TripleIt, 5, 0.4f, false},
    {"TimeScriptInverse", "NewBehaviourScriptInverse", scene::InverseIt, 5, 0.4f, false},
    {"TimeScriptNextNumber", "NewBehaviourScriptNextNumber", scene::NextNumber, 5, 0.4f, false},
    {"TimeScriptNextAvarage", "NewBehaviourScriptAvarage", scene::Average, 7, 0.4f, false},
}};

constexpr const TimerRow& timerRow(std::string_view className) {
    for (const auto& r : kTimerRows)
        if (r.className == className) return r;
    return kTimerRows[0];
}

class QuestionTimer : public Behaviour {
public:
    // Public fields, wired by the scene.
    TimeoutTarget* behaviourScript = nullptr;
    Image* timeBar = nullptr;
    float maxTime;

    const TimerRow& row() const { return row_; }
    std::string_view className() const override { return row_.className; }
    void start() override;
    void update() override;
    void ReloadScene();
    void FailPanelShow();

    float timeLeft() const { return timeLeft_; }
    bool isOverBar() const { return isOverBar_; }

protected:
    explicit QuestionTimer(const TimerRow& row);

private:
    void timeOut();

    const TimerRow& row_;
    float timeLeft_ = 0;
    Button* RightButton_ = nullptr;
    Button* WrongButton_ = nullptr;
    bool isOverBar_ = true;
};

#define NB_TIMER_CLASS(Name)                                     \
    class Name final : public QuestionTimer {                    \
    public:                                                      \
        Name() : QuestionTimer(timerRow(#Name)) {}               \
    };
NB_TIMER_CLASS(TimerScript)
NB_TIMER_CLASS(TimerScript1)
NB_TIMER_CLASS(TimeScript2X)
NB_TIMER_CLASS(TimerScript2X)
NB_TIMER_CLASS(TimeScript3X)
NB_TIMER_CLASS(TimeScriptInverse)
NB_TIMER_CLASS(TimeScriptNextNumber)
NB_TIMER_CLASS(TimeScriptNextAvarage)
#undef NB_TIMER_CLASS

}  // namespace nb
