#include "game/play/run_recorder.h"

#include <cmath>

#include "game/timer/question_timer.h"
#include "platform/fault.h"

namespace nb {

void RunRecorder::watch(GameObject& right, GameObject& wrong, bool buttons) {
    for (auto [o, outcome] : {std::pair{&right, Outcome::Right}, std::pair{&wrong, Outcome::Wrong}}) {
        const Outcome said = outcome;
        if (buttons) {
            Button* b = o->get<Button>();
            NB_REQUIRE(b, "scene fault: \"" + o->name() + "\" has no Button");
            b->onClick.add(*this, [this, said] { answered(said); });
        } else {
            TapTarget* t = o->get<TapTarget>();
            NB_REQUIRE(t, "scene fault: \"" + o->name() + "\" has no TapTarget");
            t->onTap.add(*this, [this, said] { answered(said); });
        }
    }
}

void RunRecorder::start() {
    NB_REQUIRE(mode, "scene fault: the run recorder has no mode");
    const Services& s = ctx();
    const std::int32_t score = s.prefs.getInt(mode->scoreKey, 0);
    // The run goes on where a record of this mode is open, unless its score has fallen since:
    // then that run ended, and the record is finished as it stands.
    if (std::optional<PlayRecord> open = s.history.unfinished(PlayKind::Run, mode->scene)) {
        record_ = std::move(*open);
        if (score < record_.score) finish();
    }
    if (record_.id.empty()) {
        record_.kind = PlayKind::Run;
        record_.mode = std::string(mode->scene);
        record_.score = score;
    }
}

void RunRecorder::update() {
    const Services& s = ctx();
    if (!answered_) {
        elapsed_ += s.time.deltaTime();
        const auto* timer = Manager ? Manager->get<QuestionTimer>() : nullptr;
        if (timer && !timer->isOverBar()) answered(Outcome::TimeOut);
    }
    if (Failedpanel && Failedpanel->activeInHierarchy()) failSeen_ = true;
    // Retry and home from the fail panel delete the mode's score: the run is over.
    if (failSeen_ && !record_.id.empty() && !s.prefs.hasKey(mode->scoreKey)) finish();
}

void RunRecorder::answered(Outcome o) {
    if (answered_) return;  // one outcome a question (a second tap, a click after a tap)
    answered_ = true;
    const Services& s = ctx();
    if (record_.startedAt.empty()) record_.startedAt = s.clock.now().text();
    record_.add(o, std::llround(elapsed_ * 1000));
    record_.score = s.prefs.getInt(mode->scoreKey, 0);
    record_.id = s.history.keep(record_);
}

void RunRecorder::finish() {
    record_.finished = true;
    ctx().history.keep(record_);
    record_ = PlayRecord{};
}

}  // namespace nb
