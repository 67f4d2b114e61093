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
    requireComponent<Image>(o).color = ready ? readyFill : waitingFill_;
    if (Text* t = o.getInChildren<Text>()) t->color = ready ? readyInk : waitingInk_;
    if (loading) loading->setActive(!ready);
}

}  // namespace nb
