/*
 * Joins the exposed click handler to sendTextIntent; awake fills body_, so it must run before a
 * request is sent.
 */
#include "game/extras/socioshare.h"

#include "game/extras/share_intent.h"

namespace nb {

socioshare::socioshare() {
    expose("OnAndroidTextSharingClick", [this] { OnAndroidTextSharingClick(); });
}

void socioshare::awake() { body_ = ctx().config.storeLink; }

// No guard: every click makes its own request.
void socioshare::OnAndroidTextSharingClick() { ShareAndroidText(); }

void socioshare::ShareAndroidText() {
    // The lambda captures only this, so the texts are read when the wait ends, not at the click.
    ctx().scheduler.waitEndOfFrame(*this,
                                   [this] { sendTextIntent(ctx().android, {subject_, "TITLE", body_, "Share Via"}); });
}

}  // namespace nb
