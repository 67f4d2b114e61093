#pragma once
// The additions' scenes on the headless game, with every scene of the game registered.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb::testing {

// The faces of the dice on the table ("die-3"), in the order they were thrown.
inline std::vector<std::string> diceShown(Engine& e) {
    std::vector<std::string> out;
    for (GameObject* o : e.sceneObjects()) {
        if (o->space() != Space::World || !o->activeInHierarchy()) continue;
        const auto* sr = o->get<SpriteRenderer>();
        if (!sr || sr->sprite.rfind("die-", 0) != 0) continue;
        if (e.referenceBox(*o).centre.x < 0) continue;  // the templates wait off camera
        out.push_back(sr->sprite);
    }
    return out;
}

inline void queue(Harness& h, std::initializer_list<double> draws) {
    for (double d : draws) h.random().queue(d);
}

}  // namespace nb::testing
