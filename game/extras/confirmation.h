#pragma once
// A card that asks before something that cannot be undone. Ask shows the card and holds the
// game behind it (no clock runs out while the player reads); Cancel takes it away and lets
// the game go on. The card's confirming button is bound to the action itself.
#include "platform/scene_object.h"

namespace nb {

class Confirmation final : public Behaviour {
public:
    GameObject* card = nullptr;  // public: the scene wires it

    Confirmation();
    std::string_view className() const override { return "Confirmation"; }
    void Ask();
    void Cancel();
};

}  // namespace nb
