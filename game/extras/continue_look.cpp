/*
 * Repaints the button from its interactable flag each frame, so a flag that flips either way shows
 * at once. start() must save the scene's colours before its first show(), which may paint over
 * them.
 */
#include "game/extras/continue_look.h"

#include "platform/required.h"

namespace nb {

void ContinueLook::start() {
    GameObject& o = button->gameObject();
    waitingFill_ = requireComponent<Image>(o).color;
    if (Text* t = o.getInChildren<Text>()) waitingInk_ = t->color;
    show();
}

void ContinueLook::update() { show(); }

void ContinueLook::show() {
    const bool ready = button->interactable;
    GameObject& o = button->gameObject();
    // An empty caption or line leaves the scene's own wording in place.
    if (!ready && !ctx().ads.offersVideos()) {
        if (Text* t = o.getInChildren<Text>(); t && !unavailableCaption.empty()) t->text = unavailableCaption;
        if (loading) {
            if (Text* t = loading->get<Text>(); t && !unavailableLine.empty()) t->text = unavailableLine;
        }
        if (spoken && !unavailableCaption.empty()) spoken->name = sentenceCase(unavailableCaption);
    }
    requireComponent<Image>(o).color = ready ? readyFill : waitingFill_;
    if (Text* t = o.getInChildren<Text>()) t->color = ready ? readyInk : waitingInk_;
    if (loading) loading->setActive(!ready);
}

}  // namespace nb
