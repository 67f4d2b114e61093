#pragma once
// For a mode without a button timer of its own, wired for buttons: its timer blocks only the
// tap targets on a time-out, so both answer buttons would stay live and a click after the
// time-out would still score. This watches the scene's timer and, in the frame of its
// time-out, makes both buttons non-interactable, as the button timer does. Made after the
// timer, so it looks in the same frame, before any later input.
#include "platform/scene_object.h"

namespace nb {

class TimeoutButtonLock final : public Behaviour {
public:
    // Public fields, wired by the scene.
    GameObject* Manager = nullptr;  // carries the timer; an answer removes it
    Button* right = nullptr;        // the buttons of "Right" and "Wrong"
    Button* wrong = nullptr;

    std::string_view className() const override { return "TimeoutButtonLock"; }
    void update() override;
};

}  // namespace nb
