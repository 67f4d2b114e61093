#pragma once
// The question controller: runs one question scene from start to end. One class driven by
// the mode's row (game/state/modes.h); the seven named controllers are thin types that pick
// their row by class name.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/generator/question_generator.h"
#include "game/state/modes.h"
#include "game/timer/timeout_target.h"
#include "platform/scene_object.h"

namespace nb {

class QuestionController : public Behaviour, public TimeoutTarget {
public:
    using FoundAs = QuestionController;  // each mode's class is found as the one controller
    // Public fields, wired by the scene, in declaration order. A class whose row has two
    // score labels leaves scoreText2 unwired, one without a tutorial leaves tutorialPanel.
    GameObject* Manager = nullptr;
    GameObject* Failedpanel = nullptr;
    Text* scoreText = nullptr;
    Text* scoreText1 = nullptr;
    Text* scoreText2 = nullptr;
    Text* highScoreText = nullptr;
    Image* Fadepanel = nullptr;
    GameObject* slider = nullptr;
    std::vector<GameObject*> chance;
    std::vector<GameObject*> dice;
    std::vector<GameObject*> objects;
    std::vector<GameObject*> diceSprites;
    AnswerLabel RightText;
    AnswerLabel Wrongtext;
    std::vector<Text*> testText;
    std::vector<GameObject*> BG;
    GameObject* tutorialPanel = nullptr;
    AudioSource* failedSound = nullptr;
    AudioSource* ButtonTapSound = nullptr;
    Button* RightButton = nullptr;
    Button* WrongButton = nullptr;

    static constexpr float kFadeSeconds = 1.3f;
    static constexpr float kWrongWait = 0.3f;

    // A controller for any row; the named classes below are the game's own.
    explicit QuestionController(const PlayMode& mode);

    const PlayMode& playMode() const { return mode_; }
    const ControllerRow& row() const { return mode_.controller; }
    std::string_view className() const override { return mode_.controller.className; }
    // The scene-wired spread of the wrong answers (NewBehaviourScript3X), or null.
    std::vector<std::int32_t>* spreadField() const { return spread_; }

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onApplicationPause(bool paused) override;

    void RightClicked();
    void WrongClicked();
    void TaskOnClick();
    void Counter() override;
    void onretry();
    void onHome();
    void tutorialOkButton();
    void Intertial();
    void setprefs();
    void ScoreSet();
    void PanelFade();
    void TwoDicesSpawn();
    void ThreeDicesSpawn();
    void FourDiceSpawn();
    void FourDiceSpawnHigherNum();

    // TimeoutTarget
    AudioSource* timeoutSound() override { return failedSound; }
    GameObject* timeoutPanel() override { return Failedpanel; }

protected:
    // The triple-sum controller's wired spread; only its length is read.
    std::vector<std::int32_t>* spread_ = nullptr;

private:
    void wrongSceneWait();
    void FailePanelWait();
    void spawn(Tier size);
    void removeTimer();
    void lockTapTargets();
    // The last steps of a right answer on either path: the next question after the path's
    // delay, its points stored, the log line.
    void scoreRightAnswer(const PathValues& path);
    // The last steps of a wrong answer on either path: the wait by the stored lives, the
    // shake, the log line.
    void endWrongAnswer();
    void endRun();  // the first step of onretry and onHome
    std::int32_t storedScore() const;

    const PlayMode& mode_;
    std::int32_t wrongCount = 0;  // never assigned: what setprefs writes
    std::int32_t score = 0;       // never assigned: the score read's default, what ScoreSet writes
    std::int32_t highscore = 0;   // never assigned: the best read's default, what ScoreSet writes
};

#define NB_CONTROLLER_CLASS(Name)                                                 \
    class Name final : public QuestionController {                                \
    public:                                                                       \
        static constexpr const PlayMode& kMode = modeWithController(#Name);       \
        Name() : QuestionController(kMode) {}                                     \
    };
NB_CONTROLLER_CLASS(NewBehaviourScript)
NB_CONTROLLER_CLASS(NewBehaviourScript1)
NB_CONTROLLER_CLASS(NewBehaviourScript2X)
NB_CONTROLLER_CLASS(NewBehaviourScriptInverse)
NB_CONTROLLER_CLASS(NewBehaviourScriptNextNumber)
NB_CONTROLLER_CLASS(NewBehaviourScriptAvarage)
#undef NB_CONTROLLER_CLASS

class NewBehaviourScript3X final : public QuestionController {
public:
    // Wired by the scene; its length sets the spread of the wrong answers.
    std::vector<std::int32_t> falseRandomNumber;

    static constexpr const PlayMode& kMode = modeWithController("NewBehaviourScript3X");
    NewBehaviourScript3X() : QuestionController(kMode) {
        spread_ = &falseRandomNumber;
    }
};

// Adds the controller of `mode`'s row to `object`: the named class of the row where the game
// has one, else the plain controller over the row.
QuestionController& addQuestionController(GameObject& object, const PlayMode& mode);

}  // namespace nb
