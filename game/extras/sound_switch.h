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
    // The icon and the name for the sound as it is: the scene sets them when it builds the
    // button too, so its mirror in the page is named from the first frame.
    static const char* iconFor(bool on) { return on ? "speaker" : "speaker-off"; }
    static const char* nameFor(bool on) { return on ? "Sound on" : "Sound off"; }

private:
    void show();
};

}  // namespace nb
