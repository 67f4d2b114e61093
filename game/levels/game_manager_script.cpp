/*
 * Carries a level from the tap to its outcome. start binds both answer buttons to TaskOnClick,
 * which reads the selected object's tag and goes either to Complete or to WiatFalied, which waits
 * and then calls Failed. The stored level under key::Levels links one scene load to the next:
 * Complete raises it, and LevelValues turns it into the layout to show. start does not call
 * LevelValues, so the scene has to run that handler itself.
 */
#include "game/levels/game_manager_script.h"

#include <fmt/compile.h>

#include "game/state/modes.h"
#include "platform/required.h"

namespace nb {

GameManagerScript::GameManagerScript() {
    expose("Complete", [this] { Complete(); });
    expose("Failed", [this] { Failed(); });
    expose("Onretry", [this] { Onretry(); });
    expose("onHome", [this] { onHome(); });
    expose("Prefs", [this] { Prefs(); });
    expose("Resetallvalues", [this] { Resetallvalues(); });
    expose("LevelValues", [this] { LevelValues(); });
}

void GameManagerScript::start() {
    World& world = ctx().world;
    RightButton = &requireComponent<Button>(world, "Right");
    RightButton->onClick.add(*this, [this] { TaskOnClick(); });
    WrongButton = &requireComponent<Button>(world, "Wrong");
    WrongButton->onClick.add(*this, [this] { TaskOnClick(); });
}

void GameManagerScript::TaskOnClick() {
    // A click always selects its button first; without a selection nothing was tapped.
    GameObject* tapped = ctx().world.selected();
    if (!tapped) return;
    const std::string tag = tapped->tag();
    ctx().log.write(tag);
    if (tag == "Right") Complete();
    if (tag == "Wrong") WiatFalied();
}

void GameManagerScript::Complete() {
    const Services& s = ctx();
    s.scenes.load(scene::GamePlay);
    // A missing key reads as level 1, so the first right answer stores 2; the saturating add keeps
    // the largest value from overflowing.
    s.prefs.setInt(key::Levels, saturatingAdd(s.prefs.getInt(key::Levels, 1), 1));
    s.log.write(fmt::format(FMT_COMPILE("{}"), s.prefs.getInt(key::Levels, 1)));
}

void GameManagerScript::WiatFalied() {
    const Services& s = ctx();
    s.tweens.shake(s.world.mainCamera(), kFailureShake);
    // Both buttons are locked before the wait, so a further tap cannot answer during the half
    // second before Failed.
    RightButton->interactable = false;
    WrongButton->interactable = false;
    timerScript->timeBar->gameObject().setActive(false);
    s.scheduler.waitSeconds(*this, kFailWait, [this] { Failed(); });
}

void GameManagerScript::Failed() {
    completePanel->setActive(true);
    // Failed is also an exposed handler, so it locks the buttons itself instead of relying on
    // WiatFalied.
    RightButton->interactable = false;
    WrongButton->interactable = false;
    RightButton->gameObject().setActive(false);
    WrongButton->gameObject().setActive(false);
}

void GameManagerScript::Onretry() { ctx().scenes.load(scene::GamePlay); }

void GameManagerScript::onHome() { ctx().scenes.load(scene::MainMenu); }

void GameManagerScript::Prefs() { ctx().prefs.setInt(key::Levels, levelcount); }

void GameManagerScript::Resetallvalues() {
    ctx().scenes.load(scene::GamePlay);
    // Every key of every mode goes, not only the level.
    ctx().prefs.deleteAll();
}

void GameManagerScript::LevelValues() {
    const Services& s = ctx();
    const std::int32_t n = s.prefs.getInt(key::Levels, levelcount);
    // Level 1 uses Levels[0] and level 50 uses Levels[49]; a stored 51, reached by solving the
    // last level, shows no layout.
    if (n < 1 || n > kLevelCount) return;
    Levels.at(std::size_t(n - 1))->setActive(true);
    if (n == 1) {
        const std::int32_t x = s.random.range(-1, 3);
        gameObject().setPosition({float(x), 0, 0});
    }
}

}  // namespace nb
