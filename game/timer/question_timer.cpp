#include "game/timer/question_timer.h"

namespace nb {

QuestionTimer::QuestionTimer(const TimerRow& row) : maxTime(row.maxTime), row_(row) {
    expose("ReloadScene", [this] { ReloadScene(); });
    expose("FailPanelShow", [this] { FailPanelShow(); });
}

void QuestionTimer::start() {
    timeLeft_ = maxTime;
    if (auto* o = ctx().world.find("Right")) RightButton_ = o->get<Button>();
    if (auto* o = ctx().world.find("Wrong")) WrongButton_ = o->get<Button>();
}

void QuestionTimer::update() {
    if (timeLeft_ > 0) {
        timeLeft_ -= ctx().time.deltaTime();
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
        RightButton_->interactable = false;
        WrongButton_->interactable = false;
        RightButton_->gameObject().setTag("Untagged");
        WrongButton_->gameObject().setTag("Untagged");
    } else {
        s.world.find("Right")->get<TapTarget>()->enabled = false;
        s.world.find("Wrong")->get<TapTarget>()->enabled = false;
    }
    // The first read is the count before this lost life, the second the count after it,
    // so exactly one of the two branches runs.
    if (s.prefs.getInt(key::Counter, 0) <= 1) {
        s.audio.play(*behaviourScript->timeoutSound());
        s.scheduler.invoke(*this, "ReloadScene", row_.reloadDelay);
    }
    behaviourScript->Counter();
    if (s.prefs.getInt(key::Counter, 0) >= kLives) {
        s.audio.play(*behaviourScript->timeoutSound());
        s.scheduler.invoke(*this, "FailPanelShow", 0);
    }
    isOverBar_ = false;
}

void QuestionTimer::ReloadScene() {
    ctx().tweens.shake(ctx().world.mainCamera(), kFailureShake);
    ctx().scenes.load(row_.scene);
}

void QuestionTimer::FailPanelShow() {
    ctx().tweens.shake(ctx().world.mainCamera(), kFailureShake);
    behaviourScript->timeoutPanel()->setActive(true);
}

}  // namespace nb
