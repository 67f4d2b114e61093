#pragma once
// The menu's ways into the additions' scenes: Practice, the daily challenge and the stats.
// Scene data puts it on the menu beside UIManager, which knows nothing of it.
#include "platform/scene_object.h"

namespace nb {

class PlayMenu final : public Behaviour {
public:
    PlayMenu();
    std::string_view className() const override { return "PlayMenu"; }
    void onPractice();
    void onDaily();
    void onStats();
};

}  // namespace nb
