#include "game/timer/question_timer.h"

#include <cmath>
#include <string>

#include "platform/required.h"

namespace nb {

QuestionTimer::QuestionTimer(const PlayMode& mode, const TimerRow& row)
    : maxTime(row.maxTime), mode_(mode), row_(row) {
    expose("ReloadScene", [this] { ReloadScene(); });
    expose("FailPanelShow", [this] { FailPanelShow(); });
}

TimeoutTarget& QuestionTimer::target() const {
    NB_REQUIRE(behaviourScript, "scene fault: " + std::string(className()) +
                                    " has no behaviourScript wired");
    return *behaviourScript;
}

void QuestionTimer::start() {
    timeLeft_ = maxTime;
    if (auto* o = ctx().world.find("Right")) RightButton_ = o->get<Button>();
    if (auto* o = ctx().world.find("Wrong")) WrongButton_ = o->get<Button>();
}

float QuestionTimer::allowedSeconds() const { return maxTime * ctx().allowance.clockScale(); }

void QuestionTimer::update() {
    // More time makes every second of the clock last longer, so the bar takes maxTime times
    // the allowance to empty; with no time limit it stands and no time-out comes. Read every
    // frame: a change takes effect at once, from the share of time that is left.
    const float allowance = ctx().allowance.clockScale();
    if (std::isinf(allowance)) return;
    if (timeLeft_ > 0) {
        timeLeft_ -= ctx().time.deltaTime() / allowance;
        // On the last counting frame the quotient is 0 or less; the image keeps it at empty.
        timeBar->setFillAmount(timeLeft_ / maxTime);
        return;
    }
    if (!isOverBar_) return;
    timeOut();
}

void QuestionTimer::timeOut() {
    const Services& s = ctx();
    if (row_.buttonVariant) {
        NB_REQUIRE(RightButton_ && WrongButton_,
                   "scene fault: " + std::string(className()) + " needs buttons on Right and Wrong");
        RightButton_->interactable = false;
        WrongButton_->interactable = false;
        RightButton_->gameObject().setTag("Untagged");
        WrongButton_->gameObject().setTag("Untagged");
    } else {
        requireComponent<TapTarget>(s.world, "Right").enabled = false;
        requireComponent<TapTarget>(s.world, "Wrong").enabled = false;
    }
    // The first read is the count before this lost life, the second the count after it,
    // so exactly one of the two branches runs.
    TimeoutTarget& controller = target();
    if (s.prefs.getInt(key::Counter, 0) <= 1) {
        s.audio.play(*controller.timeoutSound());
        s.scheduler.invoke(*this, "ReloadScene", row_.reloadDelay);
    }
    controller.Counter();
    if (s.prefs.getInt(key::Counter, 0) >= kLives) {
        s.audio.play(*controller.timeoutSound());
        s.scheduler.invoke(*this, "FailPanelShow", 0);
    }
    isOverBar_ = false;
}

void QuestionTimer::ReloadScene() {
    ctx().tweens.shake(ctx().world.mainCamera(), kFailureShake);
    ctx().scenes.load(mode_.scene);
}

void QuestionTimer::FailPanelShow() {
    ctx().tweens.shake(ctx().world.mainCamera(), kFailureShake);
    target().timeoutPanel()->setActive(true);
}

namespace {

template <class... Named>
QuestionTimer& addNamedOrPlain(GameObject& object, const PlayMode& mode, const TimerRow& row) {
    QuestionTimer* made = nullptr;
    ((made = !made && Named::kRow.timer == &row ? &object.add<Named>() : made), ...);
    return made ? *made : object.add<QuestionTimer>(mode, row);
}

}  // namespace

QuestionTimer& addQuestionTimer(GameObject& object, const PlayMode& mode, bool buttonPath) {
    return addNamedOrPlain<TimerScript, TimerScript1, TimeScript2X, TimerScript2X, TimeScript3X,
                           TimeScriptInverse, TimeScriptNextNumber, TimeScriptNextAvarage>(
        object, mode, mode.timerFor(buttonPath));
}

}  // namespace nb
