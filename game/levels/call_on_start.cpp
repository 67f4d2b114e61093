#include "game/levels/call_on_start.h"

#include <cstdio>
#include <cstdlib>

namespace nb {

void CallOnStart::start() {
    if (!target->call(handler)) {
        // Binding a handler the target lacks is a scene-building fault: stop loudly.
        std::fprintf(stderr, "scene fault: %.*s has no handler %s\n", int(target->className().size()),
                     target->className().data(), handler.c_str());
        std::abort();
    }
}

}  // namespace nb
