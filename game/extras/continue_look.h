#pragma once
// The continue button as a player should read it. Until its video is ready the button does
// nothing (its interactable flag is off, and the keyboard's focus passes it by), so the scene
// builds it greyed, with a line saying the video is loading; once the flag comes on it takes
// the ready colours and the line goes. Should the flag go off again, so does the look. Where
// no video can ever play (a live build with no ad network) the button says so instead, and the
// line says why.
#include <string>

#include "platform/accessible.h"
#include "platform/scene_object.h"

namespace nb {

class ContinueLook final : public Behaviour {
public:
    // Public fields, wired by the scene.
    Button* button = nullptr;       // the continue button; its image and caption change
    GameObject* loading = nullptr;  // the "loading" line
    Color readyFill, readyInk;      // the button's colours once its video is ready
    std::string unavailableCaption;  // the button's caption where no video can play
    std::string unavailableLine;     // and the line's
    AccessibleName* spoken = nullptr;

    std::string_view className() const override { return "ContinueLook"; }
    void start() override;
    void update() override;

private:
    void show();
    Color waitingFill_, waitingInk_;  // as the scene built it
};

}  // namespace nb
