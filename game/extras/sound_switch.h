#pragma once
// The speaker button: the player's sound option, switched off and on where the player looks
// for it, in the same corner of every scene. Its icon shows the sound as it is, whichever
// switch changed it (this one, the pause card's, the Options screen's or a key).
#include "platform/accessible.h"
#include "platform/scene_object.h"

namespace nb {

class SoundSwitch final : public Behaviour {
public:
    // Public fields, wired by the scene.
    Image* icon = nullptr;             // "speaker" or "speaker-off"
    AudioSource* onSound = nullptr;    // played when the sound comes back on, so it is heard
    AccessibleName* spoken = nullptr;  // what a screen reader calls it: "Sound on" or "Sound off"

    SoundSwitch();
    std::string_view className() const override { return "SoundSwitch"; }
    void start() override { show(); }
    void update() override { show(); }
    void Toggle();

private:
    void show();
};

}  // namespace nb
