#pragma once
// What the level scene's question timer reports a time-out to. The question timers were
// made for the mode scenes: on a time-out they count a life in the shared "Counter" and
// schedule a reload of their own mode's scene. In the level scene a time-out should end
// the level the way a wrong answer does, so this adapter clicks the scene's "Wrong" button
// (the level's own failing path: buttons locked, bar hidden, complete panel) and removes
// the timer, which drops the reload it had just scheduled. "Counter" is left alone: the
// level mode has no lives, and a run of another mode must not lose one here.
#include "game/timer/question_timer.h"
#include "game/timer/timeout_target.h"
#include "platform/scene_object.h"

namespace nb {

class LevelTimeout final : public Behaviour, public TimeoutTarget {
public:
    // Public fields, wired by the scene.
    Button* wrongButton = nullptr;   // the button of the object "Wrong"
    QuestionTimer* timer = nullptr;  // the timer that reports here
    AudioSource* failedSound = nullptr;
    GameObject* Failedpanel = nullptr;  // shown only if the timer's fail-panel call ever ran

    std::string_view className() const override { return "LevelTimeout"; }

    void Counter() override;
    // True from the time-out's click on: the answer that ended the level was the clock's.
    bool timedOut() const { return timedOut_; }
    AudioSource* timeoutSound() override { return failedSound; }
    GameObject* timeoutPanel() override { return Failedpanel; }

private:
    bool timedOut_ = false;
};

}  // namespace nb
