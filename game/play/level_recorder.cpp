#include "game/play/level_recorder.h"

#include <cmath>

#include "game/state/modes.h"
#include "platform/fault.h"
#include "platform/prefs.h"

namespace nb {

void LevelRecorder::start() {
    NB_REQUIRE(right && wrong, "scene fault: the level recorder has no answer buttons");
    const Services& s = ctx();
    level_ = s.prefs.getInt(key::Levels, 1);
    // Only a click the level's own handler counts (one with a selected button) is an answer.
    right->onClick.add(*this, [this] {
        if (ctx().world.selected()) answered(Outcome::Right);
    });
    wrong->onClick.add(*this, [this] {
        if (!ctx().world.selected()) return;
        answered(timeout && timeout->timedOut() ? Outcome::TimeOut : Outcome::Wrong);
    });
    if (std::optional<PlayRecord> open = s.history.unfinished(PlayKind::Run, kMode)) {
        record_ = std::move(*open);
        // Goes on only where it stopped: its last level cleared is the one before this.
        if (record_.score != saturatingAdd(level_, -1)) {
            record_.finished = true;
            s.history.keep(record_);
            record_ = PlayRecord{};
        }
    }
    if (record_.id.empty()) {
        record_.kind = PlayKind::Run;
        record_.mode = std::string(kMode);
        record_.score = saturatingAdd(level_, -1);  // a stored level may sit at the 32-bit limits
    }
}

void LevelRecorder::update() {
    if (!answered_ && wrong && wrong->gameObject().activeInHierarchy()) elapsed_ += ctx().time.deltaTime();
}

void LevelRecorder::answered(Outcome o) {
    if (answered_) return;  // one answer a level
    answered_ = true;
    const Services& s = ctx();
    if (record_.startedAt.empty()) record_.startedAt = s.clock.now().text();
    record_.add(o, std::llround(elapsed_ * 1000));
    if (o == Outcome::Right) record_.score = level_;
    else record_.finished = true;
    record_.id = s.history.keep(record_);
}

}  // namespace nb
