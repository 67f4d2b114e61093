#include "game/extras/pause_menu.h"

namespace nb {

PauseMenu::PauseMenu() {
    expose("Pause", [this] { Pause(); });
    expose("Resume", [this] { Resume(); });
    expose("Home", [this] { Home(); });
    expose("ToggleSound", [this] { ToggleSound(); });
}

void PauseMenu::start() { showSound(); }

void PauseMenu::Pause() {
    pausePanel->setActive(true);
    ctx().time.setHeld(true);
    showSound();
}

void PauseMenu::Resume() {
    pausePanel->setActive(false);
    ctx().time.setHeld(false);
}

void PauseMenu::Home() {
    // The way home loads at the end of the frame; until then nothing may move.
    home->call(homeHandler);
}

void PauseMenu::ToggleSound() {
    ctx().audio.setMuted(!ctx().audio.muted());
    showSound();
}

void PauseMenu::showSound() {
    if (soundCaption) soundCaption->text = ctx().audio.muted() ? "SOUND: OFF" : "SOUND: ON";
}

}  // namespace nb
