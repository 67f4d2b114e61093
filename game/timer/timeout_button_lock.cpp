/*
 * Reads the timer's over-bar flag each frame and disables both buttons once a time-out has cleared
 * it.
 */
#include "game/timer/timeout_button_lock.h"

#include "game/timer/question_timer.h"

namespace nb {

void TimeoutButtonLock::update() {
    const QuestionTimer* timer = Manager->get<QuestionTimer>();
    if (!timer || timer->isOverBar()) return;  // answered, or still counting
    right->interactable = false;
    wrong->interactable = false;
}

}  // namespace nb
