/*
 * Ties a button's click or a tap target's tap to a behaviour's handler by name, after checking
 * that the handler exists.
 */
#include "platform/scene_builder.h"

#include <string>

#include "platform/fault.h"

namespace nb {

namespace {

// A scene that binds a missing handler is a building fault: stop loudly.
void requireHandler(const Behaviour& target, std::string_view handler) {
    NB_REQUIRE(target.hasHandler(handler), "scene fault: " + std::string(target.className()) +
                                               " has no handler " + std::string(handler));
}

}  // namespace

void bindClick(Button& button, Behaviour& target, std::string_view handler) {
    requireHandler(target, handler);
    // The view may not outlive this call, so the listener keeps its own string.
    std::string name(handler);
    Behaviour* t = &target;
    // With target as owner, Event::fire skips this listener once target's lifetime expires, before
    // t could dangle.
    button.onClick.add(target, [t, name] { t->call(name); });
}

void bindTap(TapTarget& tap, Behaviour& target, std::string_view handler) {
    requireHandler(target, handler);
    std::string name(handler);
    Behaviour* t = &target;
    tap.onTap.add(target, [t, name] { t->call(name); });
}

}  // namespace nb
