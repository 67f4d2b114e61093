/*
 * Runs one question per scene load, with the state that outlives the load kept in preferences: the
 * wrong-answer count, the mode's score and its best. start() shows the score and lets it pick the
 * tier of dice to spawn. An answer arrives by tap (RightClicked, WrongClicked) or by button
 * (TaskOnClick); both paths remove the timer and end in scoreRightAnswer or endWrongAnswer. From
 * there a delayed call reloads the scene for the next question, or opens the fail panel once the
 * lives are used up.
 */
#include "game/question/question_controller.h"

#include <string>

#include "game/state/banner_reset.h"
#include "game/timer/question_timer.h"
#include "platform/required.h"

namespace nb {

QuestionController::QuestionController(const PlayMode& mode) : mode_(mode) {
    expose("RightClicked", [this] { RightClicked(); });
    expose("WrongClicked", [this] { WrongClicked(); });
    expose("TaskOnClick", [this] { TaskOnClick(); });
    expose("Counter", [this] { Counter(); });
    expose("onretry", [this] { onretry(); });
    expose("onHome", [this] { onHome(); });
    // Exposed only for rows that have the button, so the name is unknown to the other modes'
    // scenes.
    if (mode.controller.hasTutorialOkButton) expose("tutorialOkButton", [this] { tutorialOkButton(); });
    if (mode.controller.hasIntertial) expose("Intertial", [this] { Intertial(); });
    expose("setprefs", [this] { setprefs(); });
    expose("ScoreSet", [this] { ScoreSet(); });
    expose("PanelFade", [this] { PanelFade(); });
    expose("TwoDicesSpawn", [this] { TwoDicesSpawn(); });
    expose("ThreeDicesSpawn", [this] { ThreeDicesSpawn(); });
    expose("FourDiceSpawn", [this] { FourDiceSpawn(); });
    expose("FourDiceSpawnHigherNum", [this] { FourDiceSpawnHigherNum(); });
}

// A missing key, as after endRun, reads as the field's 0.
std::int32_t QuestionController::storedScore() const {
    return ctx().prefs.getInt(playMode().scoreKey, score);
}

void QuestionController::start() {
    const Services& s = ctx();
    const PlayMode& m = playMode();
    if (row().logsSpreadLength)
        s.log.write("Length is  " + std::to_string(spread_ ? spread_->size() : 0));

    // 1. Fade in.
    PanelFade();
    // 2. The score, one read per label.
    if (row().scoreLabels >= 3) scoreText2->text = std::to_string(storedScore());
    scoreText1->text = std::to_string(storedScore());
    scoreText->text = std::to_string(storedScore());
    // 3.
    s.prefs.save();
    // 4.
    highScoreText->text = std::to_string(s.prefs.getInt(m.bestKey, highscore));
    // 5.
    s.time.setTimeScale(1);
    // 6. One background at random.
    BG[s.random.range(0, std::int32_t(BG.size()))]->setActive(true);
    // 7.
    RightButton = &requireComponent<Button>(s.world, "Right");
    // TaskOnClick uses both buttons, so they are looked up here before a click can come.
    WrongButton = &requireComponent<Button>(s.world, "Wrong");
    // 8. Exactly one of the tests holds: the generator writes no key.
    if (tierFor(m, storedScore()) == Tier::TwoDice) TwoDicesSpawn();
    if (tierFor(m, storedScore()) == Tier::ThreeDice) ThreeDicesSpawn();
    if (tierFor(m, storedScore()) == Tier::FourDice) FourDiceSpawn();
    // The extra draw is taken only in this tier; the range's high end is left out, so the pick is
    // 0, 1 or 2.
    if (tierFor(m, storedScore()) == Tier::Mixed)
        spawn(mixedTier(m.mixedPick, s.random.range(0, 3)));
    if (tierFor(m, storedScore()) == Tier::FourDiceHigher) FourDiceSpawnHigherNum();
    // 9.
    s.log.write("This Is me" + std::to_string(s.prefs.getInt(key::Counter, 0)));
    // 10.
    resetBanners(s.ads);
}

void QuestionController::update() {
    const Services& s = ctx();
    if (row().tutorialStep) {
        // Until the tutorial is dismissed, game time stands still: bar, calls and waits.
        if (s.prefs.getInt(playMode().tutorialKey, 0) == 1) {
            tutorialPanel->setActive(false);
            s.time.setTimeScale(1);
        } else {
            s.time.setTimeScale(0);
        }
    }
    if (s.app.isAndroid() && s.input.backKeyDown()) s.scenes.load(scene::MainMenu);
}

void QuestionController::fixedUpdate() {
    const Services& s = ctx();
    // The icons only go; they come back with the next load of the scene.
    const std::int32_t lost = s.prefs.getInt(key::Counter, 0);
    // A count of 2 hides chance[0] and chance[1]. Other counts than these three hide nothing,
    // which also keeps the index within three icons.
    if (lost == 1 || lost == 2 || lost == 3)
        for (std::int32_t i = 0; i < lost; ++i) chance[i]->setActive(false);

    const PlayMode& m = playMode();
    const std::int32_t current = storedScore();
    // The answer paths store only the score; the best follows from here. An equal score writes
    // nothing, so the key changes only when the record is really passed.
    if (current > s.prefs.getInt(m.bestKey, 0)) {
        s.prefs.setInt(m.bestKey, current);
        highScoreText->text = std::to_string(s.prefs.getInt(m.bestKey, 0));
    }
}

void QuestionController::onApplicationPause(bool paused) {
    // The question in progress is dropped without a lost life.
    if (paused) ctx().scenes.load(playMode().scene);
}

// Called on each answer path so that the question's clock cannot also run out after the answer.
void QuestionController::removeTimer() {
    // A scene whose timer is already gone answers as usual.
    Manager->removeFirst<QuestionTimer>();
}

// Keeps a second tap from scoring or costing a life during the wait before the next load.
void QuestionController::lockTapTargets() {
    requireComponent<TapTarget>(ctx().world, "Right").enabled = false;
    requireComponent<TapTarget>(ctx().world, "Wrong").enabled = false;
}

void QuestionController::RightClicked() {
    const Services& s = ctx();
    removeTimer();
    s.audio.play(*ButtonTapSound);
    if (row().locksTapTargets) lockTapTargets();
    scoreRightAnswer(playMode().tap);
}

void QuestionController::WrongClicked() {
    const Services& s = ctx();
    // The life must be counted first: endWrongAnswer reads the stored count to choose between the
    // next question and the fail panel.
    Counter();
    if (row().locksTapTargets) lockTapTargets();
    removeTimer();
    s.audio.play(*failedSound);
    endWrongAnswer();
}

void QuestionController::TaskOnClick() {
    const Services& s = ctx();
    GameObject* selected = s.world.selected();
    if (!selected) return;
    // The answer is told by the selected object's tag, not its name; a click on anything else
    // leaves the question open.
    const std::string tag = selected->tag();
    s.log.write(tag);
    if (tag != "Right" && tag != "Wrong") return;
    // Both buttons go dead, so one question takes one click.
    RightButton->interactable = false;
    WrongButton->interactable = false;
    removeTimer();
    if (tag == "Right") {
        s.audio.play(*ButtonTapSound);
        scoreRightAnswer(playMode().button);
    } else {
        s.audio.play(*failedSound);
        endWrongAnswer();  // this path costs no life: "Counter" is only read
    }
}

void QuestionController::scoreRightAnswer(const PathValues& path) {
    const Services& s = ctx();
    // Scheduled by the name the constructor exposes, so the two strings must match. onretry serves
    // as the next question here: its endRun keeps the score while lives are left.
    s.scheduler.invoke(*this, "onretry", path.delay);
    // Stored at once, before the delayed reload, because the next start() reads the score from
    // preferences.
    s.prefs.setInt(playMode().scoreKey, saturatingAdd(storedScore(), path.points));
    s.log.write("Right clicked");
}

void QuestionController::endWrongAnswer() {
    const Services& s = ctx();
    // The count already includes this miss on the tap path, so the miss that brings it to kLives
    // opens the panel.
    if (s.prefs.getInt(key::Counter, 0) < kLives)
        wrongSceneWait();
    else
        FailePanelWait();
    s.tweens.shake(s.world.mainCamera(), kFailureShake);
    s.log.write("Wrong clicked");
}

void QuestionController::Counter() {
    const Services& s = ctx();
    s.tweens.shake(s.world.mainCamera(), kFailureShake);
    // Stored rather than held in a field, since the reload after a miss makes a new controller.
    // The addition stops at the type's limit instead of wrapping.
    s.prefs.setInt(key::Counter, saturatingAdd(s.prefs.getInt(key::Counter, 0), 1));
    s.log.write(std::to_string(s.prefs.getInt(key::Counter, 0)));
}

void QuestionController::wrongSceneWait() {
    ctx().scheduler.waitSeconds(*this, kWrongWait, [this] {
        slider->setActive(false);
        ctx().scenes.load(playMode().scene);
    });
}

void QuestionController::FailePanelWait() {
    ctx().scheduler.waitSeconds(*this, kWrongWait, [this] {
        Fadepanel->gameObject().setActive(false);
        slider->setActive(false);
        Failedpanel->setActive(true);
        // Stopped time stays stopped until something sets the scale again, as onretry and start()
        // do.
        if (row().failPanelHoldsTime) ctx().time.setTimeScale(0);
    });
}

void QuestionController::endRun() {
    // Only a finished run is ended; with lives left the run goes on.
    if (ctx().prefs.getInt(key::Counter, 0) >= kLives) {
        // The wrong-answer count is one key for all modes, while the score is the mode's own; the
        // best is kept. RunRecorder takes the missing score key as the sign that the run is over,
        // so the key must be deleted, not set to 0.
        ctx().prefs.deleteKey(key::Counter);
        ctx().prefs.deleteKey(playMode().scoreKey);
    }
}

void QuestionController::onretry() {
    // The keys go before the load, so that the new scene starts from a score of 0 with all its
    // icons.
    endRun();
    ctx().scenes.load(playMode().scene);
    ctx().time.setTimeScale(1);
}

void QuestionController::onHome() {
    endRun();
    ctx().scenes.load(scene::MainMenu);
}

void QuestionController::tutorialOkButton() {
    // Only the key is stored here; update() sees it and lets time run again.
    ctx().prefs.setInt(playMode().tutorialKey, 1);
    tutorialPanel->setActive(false);
}

void QuestionController::Intertial() { ctx().ads.showInterstitial(); }

// Writes 0, which gives all the lives back.
void QuestionController::setprefs() { ctx().prefs.setInt(key::Counter, wrongCount); }

void QuestionController::ScoreSet() {
    ctx().prefs.setInt(playMode().scoreKey, score);
    ctx().prefs.setInt(playMode().bestKey, highscore);
}

void QuestionController::PanelFade() { ctx().tweens.fade(*Fadepanel, 1, 0, kFadeSeconds); }

void QuestionController::spawn(Tier size) {
    DiceBoard board;
    // Only the number of wired dice matters: it is the count of faces a die can show. The board is
    // filled anew for each call from the scene's fields.
    board.faces = std::int32_t(dice.size());
    board.objects = objects;
    board.diceSprites = diceSprites;
    board.right = RightText;
    board.wrong = Wrongtext;
    board.labelObjects = row().labelObjects;
    board.slots = testText;
    // Read at spawn time through the pointer, so the scene may fill the list after construction.
    // Controllers without one pass 0.
    board.spread = spread_ ? std::int32_t(spread_->size()) : 0;
    const Services& s = ctx();
    buildQuestion(mode_.generator, size, board, {s.random, s.world, s.log});
}

void QuestionController::TwoDicesSpawn() { spawn(Tier::TwoDice); }
void QuestionController::ThreeDicesSpawn() { spawn(Tier::ThreeDice); }
void QuestionController::FourDiceSpawn() { spawn(Tier::FourDice); }
void QuestionController::FourDiceSpawnHigherNum() { spawn(Tier::FourDiceHigher); }

namespace {

// Tries the named classes in order and adds the first whose row matches; once one is made, the
// rest leave it alone. Rows are compared by address, so a copy of a table row matches none and
// gets the plain controller.
template <class... Named>
QuestionController& addNamedOrPlain(GameObject& object, const PlayMode& mode) {
    QuestionController* made = nullptr;
    ((made = !made && &Named::kMode == &mode ? &object.add<Named>() : made), ...);
    return made ? *made : object.add<QuestionController>(mode);
}

}  // namespace

QuestionController& addQuestionController(GameObject& object, const PlayMode& mode) {
    // A new named controller must be listed here, or its mode falls back to the plain class.
    return addNamedOrPlain<NewBehaviourScript, NewBehaviourScript1, NewBehaviourScript2X,
                           NewBehaviourScript3X, NewBehaviourScriptInverse,
                           NewBehaviourScriptNextNumber, NewBehaviourScriptAvarage>(object, mode);
}

}  // namespace nb
