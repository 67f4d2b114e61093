/*
 * Notes the stored best when a run starts from score 0, then judges the run once, on the first
 * frame the panel is active.
 */
#include "game/extras/new_best.h"

namespace nb {

void NewBest::start() {
    const Services& s = ctx();
    if (s.prefs.getInt(scoreKey, 0) == 0) s.notes.note(noteKey(), s.prefs.getInt(bestKey, 0));
}

void NewBest::update() {
    if (pop_.growing()) pop_.advance(ctx().time.unscaledDeltaTime());  // the clock only while it moves
    if (!shown_ && panel->activeInHierarchy()) show();
}

void NewBest::show() {
    const Services& s = ctx();
    shown_ = true;
    const std::int32_t score = s.prefs.getInt(scoreKey, 0);
    const std::int32_t best = s.prefs.getInt(bestKey, 0);
    if (bestText) bestText->text = "BEST " + std::to_string(best);
    const auto before = s.notes.recall(noteKey());
    // With 10 noted, 11 earns the badge and 10 does not; with no note, equalling the stored best
    // is enough.
    earned_ = score > 0 && (before ? score > *before : score >= best);
    if (earned_ && badge) pop_.show(*badge, s.playerOptions.get().reducedMotion);
}

}  // namespace nb
