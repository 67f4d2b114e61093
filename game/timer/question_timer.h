#pragma once
// The question timer family: one timer driven by its TimerRow (a field of the mode's row in
// game/state/modes.h); the eight named classes only pick their row by class name.
#include <string_view>

#include "game/state/modes.h"
#include "game/timer/timeout_target.h"
#include "platform/scene_object.h"

namespace nb {

class QuestionTimer : public Behaviour {
public:
    using FoundAs = QuestionTimer;  // each mode's timer class is found as the one timer
    // Public fields, wired by the scene.
    TimeoutTarget* behaviourScript = nullptr;
    Image* timeBar = nullptr;
    float maxTime;

    // A timer for any row of any mode; the named classes below are the game's own.
    QuestionTimer(const PlayMode& mode, const TimerRow& row);

    const TimerRow& row() const { return row_; }
    const PlayMode& playMode() const { return mode_; }
    std::string_view className() const override { return row_.className; }
    void start() override;
    void update() override;
    void ReloadScene();
    void FailPanelShow();

    // In the clock's own seconds; the player's more time makes each last longer.
    float timeLeft() const { return timeLeft_; }
    // How many seconds of game time a full question gets: maxTime times the player's
    // allowance (infinity with no time limit).
    float allowedSeconds() const;
    bool isOverBar() const { return isOverBar_; }

private:
    void timeOut();
    TimeoutTarget& target() const;

    const PlayMode& mode_;
    const TimerRow& row_;
    float timeLeft_ = 0;
    Button* RightButton_ = nullptr;
    Button* WrongButton_ = nullptr;
    bool isOverBar_ = true;
};

#define NB_TIMER_CLASS(Name)                                                      \
    class Name final : public QuestionTimer {                                     \
    public:                                                                       \
        static constexpr ModeTimer kRow = timerNamed(#Name);                      \
        Name() : QuestionTimer(*kRow.mode, *kRow.timer) {}                        \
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

// Adds the timer that `mode`'s scene carries on the given answer path to `object`: the named
// class of the row where the game has one, else the plain timer over the row.
QuestionTimer& addQuestionTimer(GameObject& object, const PlayMode& mode, bool buttonPath);

}  // namespace nb
