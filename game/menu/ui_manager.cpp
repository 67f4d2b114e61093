#include "game/menu/ui_manager.h"

#include <string>

#include "game/state/banner_reset.h"

namespace nb {

UIManager::UIManager() {
    expose("onPlay", [this] { onPlay(); });
    expose("onPlay2X", [this] { onPlay2X(); });
    expose("onPlay3X", [this] { onPlay3X(); });
    expose("onPlayInverse", [this] { onPlayInverse(); });
    expose("onPlayNextNumber", [this] { onPlayNextNumber(); });
    expose("onPlayAvarage", [this] { onPlayAvarage(); });
}

void UIManager::start() {
    for (const auto& row : kMenuLabels)
        (this->*row.field)->text = std::to_string(ctx().prefs.getInt(mode(row.scene).bestKey, 0));
    // A mode scene may have left the game held (tutorial, fail panel).
    ctx().time.setTimeScale(1);
    resetBanners(ctx().ads);
}

void UIManager::update() {
    if (!ctx().app.isAndroid() || !ctx().input.backKeyDown()) return;
    ++click;
    ClickTime();  // every press opens its own window
    if (click >= 2) {
        ctx().log.write("Exit Game!");
        ctx().app.quit();
    }
}

void UIManager::ClickTime() {
    ctx().scheduler.waitSeconds(*this, kClickWindow, [this] { click = 0; });
}

void UIManager::play(std::string_view sceneName) { ctx().scenes.load(sceneName); }

void UIManager::onPlay() { play(scene::Add); }
void UIManager::onPlay2X() { play(scene::DoubleIt); }
void UIManager::onPlay3X() { play(scene::TripleIt); }
void UIManager::onPlayInverse() { play(scene::InverseIt); }
void UIManager::onPlayNextNumber() { play(scene::NextNumber); }
void UIManager::onPlayAvarage() { play(scene::Average); }

}  // namespace nb
