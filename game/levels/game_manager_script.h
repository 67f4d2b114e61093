#pragma once
// The level scene's one behaviour: judges the tapped answer button by its tag, advances the
// stored level on a right answer, shows the complete panel after a wrong one, and resets
// the level or the whole store.
#include <cstdint>
#include <vector>

#include "game/timer/question_timer.h"
#include "platform/scene_object.h"

namespace nb {

class GameManagerScript final : public Behaviour {
public:
    static constexpr std::int32_t kLevelCount = 50;
    static constexpr float kFailWait = 0.5f;  // seconds between a wrong answer and the panel

private:
    std::int32_t levelcount = 1;  // default level, and what Prefs writes

public:
    // Public fields, wired by the scene. Levels[n - 1] is the layout of level n.
    std::vector<GameObject*> Levels;

private:
    Button* RightButton = nullptr;
    Button* WrongButton = nullptr;

public:
    GameObject* completePanel = nullptr;
    QuestionTimer* timerScript = nullptr;  // only its bar is used here

    GameManagerScript();
    std::string_view className() const override { return "GameManagerScript"; }
    void start() override;

    void Complete();
    void Failed();
    void Onretry();
    void onHome();
    void Prefs();
    void Resetallvalues();
    void LevelValues();

private:
    void TaskOnClick();
    void WiatFalied();
};

}  // namespace nb
