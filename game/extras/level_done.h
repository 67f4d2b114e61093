#pragma once
// The level scene's moment between levels: a right answer loads the next level at once, so the
// next load says "Level N done" for a moment before its clock starts, holding the game (and any
// tap goes on to the level at once). The all-solved panel after the last level stays as it is.
// The solved level is handed over in the session notes (ctx().notes).
#include <cstdint>

#include "game/extras/pop_in.h"
#include "platform/scene_object.h"

namespace nb {

class LevelDone final : public Behaviour {
public:
    static constexpr float kSeconds = 1.2f;
    static constexpr std::int32_t kLastLevel = 50;

    // Public fields, wired by the scene.
    Button* rightButton = nullptr;  // the level's right answer
    GameObject* doneCard = nullptr;   // the moment's shade and card, over everything (inactive)
    GameObject* doneBadge = nullptr;    // its check mark
    Text* doneTitle = nullptr;          // "LEVEL 7 DONE"
    Text* doneNext = nullptr;           // "Next: level 8"

    LevelDone();
    std::string_view className() const override { return "LevelDone"; }
    void start() override;
    void update() override;
    void Dismiss();  // a tap on the card

    bool showing() const { return doneCard && doneCard->activeSelf(); }

private:
    std::int32_t level_ = 1;
    float left_ = 0;
    PopIn pop_;
};

}  // namespace nb
