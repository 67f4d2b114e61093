/*
 * Copies the two templates on awake, and again each time the exposed handler runs, since nothing
 * remembers earlier copies.
 */
#include "game/generator/spawn_objetcs.h"

namespace nb {

SpawnObjetcs::SpawnObjetcs() { expose("SpawnObject", [this] { SpawnObject(); }); }

void SpawnObjetcs::SpawnObject() {
    const Services& s = ctx();
    for (int i = 0; i < 2; ++i) {
        // at() throws std::out_of_range if fewer than two templates are wired.
        GameObject& copy = s.world.instantiate(*dice.at(std::size_t(i)));
        const float x = s.random.range(kX1, kX2);
        const float y = s.random.range(kY1, kY2);
        copy.setPosition({x, y, 0});
    }
}

}  // namespace nb
