/*
 * Flips the sound in the player options and shows the icon and spoken name from what they then
 * hold.
 */
#include "game/extras/sound_switch.h"

namespace nb {

SoundSwitch::SoundSwitch() { expose("Toggle", [this] { Toggle(); }); }

void SoundSwitch::Toggle() {
    PlayerOptions o = ctx().playerOptions.get();
    o.sound = !o.sound;
    ctx().playerOptions.set(o);
    // Comes after set, so the sound is already on when the clip starts; switching off plays
    // nothing.
    if (o.sound && onSound) ctx().audio.play(*onSound);
    show();
}

void SoundSwitch::show() {
    const bool on = ctx().playerOptions.get().sound;
    if (icon) icon->sprite = iconFor(on);
    if (spoken) spoken->name = nameFor(on);
}

}  // namespace nb
