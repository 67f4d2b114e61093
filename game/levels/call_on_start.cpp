#include "game/levels/call_on_start.h"

#include <string>

#include "platform/fault.h"

namespace nb {

void CallOnStart::start() {
    NB_REQUIRE(target, "scene fault: CallOnStart has no target for " + handler);
    // Binding a handler the target lacks is a scene-building fault: stop loudly.
    const bool ran = target->call(handler);
    NB_REQUIRE(ran, "scene fault: " + std::string(target->className()) + " has no handler " +
                        handler);
}

}  // namespace nb
