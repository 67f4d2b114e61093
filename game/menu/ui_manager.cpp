/*
 * Builds the menu from kPlayModes: the constructor exposes a scene-loading handler for each row
 * that names one, and start fills the labels with the stored best scores. bestScoreLabel ties a
 * row to its slot in labels_. update counts back presses, and the reset scheduled by ClickTime
 * clears that count.
 */
#include "game/menu/ui_manager.h"

#include <string>

#include "game/state/banner_reset.h"
#include "platform/fault.h"

namespace nb {

UIManager::UIManager() {
    for (const PlayMode& m : kPlayModes)
        if (!m.menuHandler.empty())
            expose(std::string(m.menuHandler), [this, &m] { ctx().scenes.load(m.scene); });
}

Text*& UIManager::bestScoreLabel(const PlayMode& mode) {
    // Rows are matched by address, so the argument must be an element of kPlayModes itself; a copy
    // with equal fields is rejected.
    std::size_t row = 0;
    while (row < kPlayModes.size() && &kPlayModes[row] != &mode) ++row;
    NB_REQUIRE(row < kPlayModes.size() && !mode.menuLabel.empty(),
               "menu: the mode \"" + std::string(mode.scene) + "\" has no menu label");
    return labels_[row];
}

void UIManager::start() {
    for (const PlayMode& m : kPlayModes) {
        if (m.menuLabel.empty()) continue;
        Text* label = bestScoreLabel(m);
        NB_REQUIRE(label, "scene fault: the menu's " + std::string(m.menuLabel) + " is not wired");
        label->text = std::to_string(ctx().prefs.getInt(m.bestKey, 0));
    }
    // A mode scene may have left the game held (tutorial, fail panel).
    ctx().time.setTimeScale(1);
    resetBanners(ctx().ads);
}

void UIManager::update() {
    if (!ctx().app.isAndroid() || !ctx().input.backKeyDown()) return;
    ++click;
    ClickTime();  // every press opens its own window
    // Presses at 0 and 0.4 s reach 2 and quit; with presses at 0 and 0.6 s the first has already
    // been cleared.
    if (click >= 2) {
        ctx().log.write("Exit Game!");
        ctx().app.quit();
    }
}

void UIManager::ClickTime() {
    ctx().scheduler.waitSeconds(*this, kClickWindow, [this] { click = 0; });
}

}  // namespace nb
