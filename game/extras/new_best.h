#pragma once
// The fail panel's moment: beside the run's score it shows the best, and "New best!" when the
// run beat the best that stood when it began. A run begins at a question whose stored score is
// 0; the best of that moment is noted for the session (ctx().notes), so a run carried over from
// an earlier launch, whose start was not seen, counts as new when it holds the best.
#include <cstdint>
#include <string>

#include "game/extras/pop_in.h"
#include "platform/scene_object.h"

namespace nb {

class NewBest final : public Behaviour {
public:
    // Public fields, wired by the scene.
    GameObject* panel = nullptr;    // the fail panel
    GameObject* badge = nullptr;    // "New best!" (inactive until earned)
    Text* bestText = nullptr;       // "BEST 123"
    std::string scoreKey, bestKey;  // the mode's keys

    std::string_view className() const override { return "NewBest"; }
    void start() override;
    void update() override;
    bool earned() const { return earned_; }

private:
    std::string noteKey() const { return "runStartBest:" + scoreKey; }
    void show();

    bool shown_ = false;
    bool earned_ = false;
    PopIn pop_;
};

}  // namespace nb
