/*
 * Scales an object and its whole subtree from recorded full sizes. show records them and applies
 * the starting share; advance must then be called with the elapsed time until it returns false.
 */
#include "game/extras/pop_in.h"

#include <algorithm>
#include <cmath>

namespace nb {

namespace {

// From 0.55 of the size to a touch over it and back: an ease-out with a small overshoot.
float grown(float t) {
    const float u = std::clamp(t / PopIn::kSeconds, 0.0f, 1.0f);
    const float overshoot = 1.70158f;
    const float v = u - 1;
    // At u = 0 the bracket is 0, giving 0.55; at u = 0.5 the result is about 1.04, and at u = 1 it
    // is 1.
    return 0.55f + 0.45f * (1 + (overshoot + 1) * v * v * v + overshoot * v * v);
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children()) collect(*c, out);
}

}  // namespace

void PopIn::show(GameObject& object, bool still) {
    // Sizes are read only when the object changes: showing the same one again in mid-growth would
    // otherwise record shrunken sizes as full.
    if (object_ != &object) {
        object_ = &object;
        parts_.clear();
        std::vector<GameObject*> all;
        collect(object, all);
        for (GameObject* o : all) parts_.push_back({o, o->size()});
    }
    object.setActive(true);
    t_ = still ? kSeconds : 0;
    apply(grown(t_));
}

bool PopIn::advance(float seconds) {
    if (!growing()) return false;
    t_ = std::min(kSeconds, t_ + std::max(seconds, 0.0f));
    apply(grown(t_));
    return growing();
}

void PopIn::apply(float share) {
    for (const Part& p : parts_) p.object->setSize({p.size.x * share, p.size.y * share});
}

}  // namespace nb
