/*
 * Carries a solved level across a scene load in a session note, then shows a timed card. start()
 * reads and clears the note, update() counts down, and Dismiss() closes the card.
 */
#include "game/extras/level_done.h"

#include <string>

#include "game/state/modes.h"

namespace nb {

namespace {
constexpr std::string_view kNote = "levelDone";
}

LevelDone::LevelDone() { expose("Dismiss", [this] { Dismiss(); }); }

void LevelDone::start() {
    const Services& s = ctx();
    level_ = s.prefs.getInt(key::Levels, 1);
    // A right answer here is the level solved: the next load says so.
    if (rightButton) rightButton->onClick.add(*this, [this] {
            if (ctx().world.selected() == &rightButton->gameObject()) ctx().notes.note(kNote, level_);
        });
    const auto done = s.notes.recall(kNote);
    s.notes.forget(kNote);
    // The note must name the level just before the stored one: note 7 with level 8 shows the card,
    // with level 7 it does not.
    if (!done || *done + 1 != level_ || level_ < 1 || level_ > kLastLevel) return;
    doneTitle->text = "LEVEL " + std::to_string(*done) + " DONE";
    if (doneNext) doneNext->text = "Next: level " + std::to_string(level_);
    doneCard->setActive(true);
    if (doneBadge) pop_.show(*doneBadge, s.playerOptions.get().reducedMotion);
    s.time.setHeld(true);
    left_ = kSeconds;
}

void LevelDone::update() {
    if (!showing()) return;
    // Unscaled time, because the card itself holds the game's clock.
    const float dt = ctx().time.unscaledDeltaTime();
    pop_.advance(dt);
    left_ -= dt;
    if (left_ <= 0) Dismiss();
}

void LevelDone::Dismiss() {
    if (!showing()) return;
    doneCard->setActive(false);
    ctx().time.setHeld(false);
}

}  // namespace nb
