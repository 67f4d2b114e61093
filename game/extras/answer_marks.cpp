#include "game/extras/answer_marks.h"

#include <string>

#include "game/timer/question_timer.h"

namespace nb {

void AnswerMarks::start() {
    if (!scoreKey.empty()) scoreAtStart_ = ctx().prefs.getInt(scoreKey, 0);
    for (bool isRight : {true, false}) {
        GameObject* hit = (isRight ? right : wrong).hit;
        if (!hit) continue;
        auto heard = [this, isRight] { answered(isRight); };
        if (buttons) {
            if (auto* b = hit->get<Button>()) b->onClick.add(*this, heard);
        } else if (auto* t = hit->get<TapTarget>()) {
            t->onTap.add(*this, heard);
        }
    }
}

bool AnswerMarks::still() const { return ctx().playerOptions.get().reducedMotion; }

void AnswerMarks::update() {
    // The clock is read only while a mark grows: a frame handler that reads it counts time,
    // and the host keeps running frames for it.
    if (rightPop_.growing() || wrongPop_.growing() || pointsPop_.growing()) {
        const float dt = ctx().time.unscaledDeltaTime();
        rightPop_.advance(dt);
        wrongPop_.advance(dt);
        pointsPop_.advance(dt);
    }
    if (shown_ != Shown::Nothing || !clock) return;
    // The timer shows a time-out by giving up its bar; once an answer has removed it, none
    // can come.
    if (const auto* timer = clock->get<QuestionTimer>(); timer && !timer->isOverBar()) timedOut();
}

void AnswerMarks::answered(bool rightCard) {
    // In the level scene a time-out reaches the wrong button as a click: it is a time-out.
    if (clock && !rightCard) {
        if (const auto* timer = clock->get<QuestionTimer>(); timer && timer->timeLeft() <= 0) {
            timedOut();
            return;
        }
    }
    if (rightCard) {
        shown_ = Shown::Right;
        markRight(true);
        const std::int32_t gained =
            scoreKey.empty() ? 0 : std::int32_t(std::int64_t(ctx().prefs.getInt(scoreKey, 0)) - scoreAtStart_);
        if (points && pointsText && gained > 0) {
            pointsText->text = "+" + std::to_string(gained);
            pointsPop_.show(*points, still());
        }
    } else {
        // A wrong answer after a right one (taps that stay open) keeps the right one's marks.
        if (shown_ == Shown::Nothing) shown_ = Shown::Wrong;
        if (wrong.face) wrong.face->color = wrongFace;
        mark(wrong, "cross", wrongPop_);
        if (shown_ == Shown::Wrong) markRight(false);
    }
}

void AnswerMarks::timedOut() {
    shown_ = Shown::TimeUp;
    markRight(false);
    if (timeUp) timeUp->setActive(true);
}

void AnswerMarks::markRight(bool chosen) {
    if (chosen && right.face) right.face->color = rightFace;
    if (!chosen && right.ring && right.hit) {
        // The ring goes round the card wherever the question put it.
        GameObject& card = right.face ? right.face->gameObject() : *right.hit;
        right.ring->setPosition(card.position());
        right.ring->setActive(true);
    }
    mark(right, "check", rightPop_);
}

void AnswerMarks::mark(Card& card, const char* symbol, PopIn& pop) {
    if (!card.badge) return;
    if (card.symbol) card.symbol->sprite = symbol;
    if (!card.badge->activeSelf()) pop.show(*card.badge, still());
}

}  // namespace nb
