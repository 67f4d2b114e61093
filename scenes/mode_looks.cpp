/*
 * Finds a mode's look in kModeLooks by its scene name.
 */
#include "scenes/mode_looks.h"

#include <string>

#include "platform/fault.h"

namespace nb {

const ModeLook& lookOf(const PlayMode& mode) {
    for (const ModeLook& look : kModeLooks)
        if (look.scene == mode.scene) return look;
    // Reached only for a scene outside kPlayModes: the header's static_assert covers the rest.
    buildFault("scenes: no look for the mode \"" + std::string(mode.scene) + "\"");
}

}  // namespace nb
