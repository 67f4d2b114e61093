#include "game/levels/level_timeout.h"

namespace nb {

void LevelTimeout::Counter() {
    // As a player's tap would: nothing when the button is hidden or already locked (no
    // level on screen, or the level has already ended).
    GameObject& wrong = wrongButton->gameObject();
    if (wrong.activeInHierarchy() && wrongButton->interactable) {
        timedOut_ = true;
        ctx().world.setSelected(&wrong);
        wrongButton->onClick.fire();
    }
    if (timer && !timer->destroyed()) timer->gameObject().remove(*timer);
}

}  // namespace nb
