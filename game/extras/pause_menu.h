#pragma once
// The pause card of a question or level scene. Pause shows the card and holds the game:
// the clock, the waits and the fades stand still, so Resume goes on with the same question
// and the time it had. Home leaves through the scene's own way home (a mode's onHome, which
// ends only a finished run; the level scene's onHome). The sound switch turns the game's
// sound off and on.
#include <string>

#include "platform/scene_object.h"

namespace nb {

class PauseMenu final : public Behaviour {
public:
    // Public fields, wired by the scene.
    GameObject* pausePanel = nullptr;
    Behaviour* home = nullptr;   // whose handler leaves the scene
    std::string homeHandler;     // "onHome"
    Text* soundCaption = nullptr;

    PauseMenu();
    std::string_view className() const override { return "PauseMenu"; }
    void start() override;

    void Pause();
    void Resume();
    void Home();
    void ToggleSound();

private:
    void showSound();
};

}  // namespace nb
