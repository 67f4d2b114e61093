/*
 * Binds three menu buttons to scene loads: the constructor exposes each handler by name, and each
 * handler loads its one scene.
 */
#include "game/play/play_menu.h"

#include "game/state/modes.h"

namespace nb {

PlayMenu::PlayMenu() {
    expose("onPractice", [this] { onPractice(); });
    expose("onDaily", [this] { onDaily(); });
    expose("onStats", [this] { onStats(); });
}

void PlayMenu::onPractice() { ctx().scenes.load(scene::Practice); }
void PlayMenu::onDaily() { ctx().scenes.load(scene::Daily); }
void PlayMenu::onStats() { ctx().scenes.load(scene::Stats); }

}  // namespace nb
