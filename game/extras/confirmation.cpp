/*
 * Ties the card's visibility to the hold on game time, so the two change together in both exposed
 * handlers.
 */
#include "game/extras/confirmation.h"

namespace nb {

Confirmation::Confirmation() {
    expose("Ask", [this] { Ask(); });
    expose("Cancel", [this] { Cancel(); });
}

void Confirmation::Ask() {
    card->setActive(true);
    ctx().time.setHeld(true);
}

void Confirmation::Cancel() {
    card->setActive(false);
    ctx().time.setHeld(false);
}

}  // namespace nb
