#pragma once
// The question controller: runs one question scene from start to end. One class driven by
// the mode's row; the seven named controllers are thin types that pick their row.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/generator/question_generator.h"
#include "game/state/modes.h"
#include "game/timer/timeout_target.h"
#include "platform/scene_object.h"

namespace nb {

// What a controller class changes. The defaults are the sum mode's; a row names only where
// its class departs from them.
struct ControllerRow {
    std::string_view className;
    const PlayMode* mode = nullptr;
    GeneratorRow generator{};
    int scoreLabels = 3;              // 3: scoreText2, scoreText1, scoreText; 2: the last two
    bool tutorialStep = true;         // the frame handler holds the game until it is dismissed
    bool locksTapTargets = true;      // a tapped answer disables both tap targets
    bool failPanelHoldsTime = false;  // opening the fail panel sets the time scale to 0
    bool logsSpreadLength = false;    // scene start opens with "Length is  " and L
    bool hasTutorialOkButton = true;
    bool hasIntertial = true;
    bool labelObjects = false;  // RightText and Wrongtext are objects holding the labels
};

namespace rows {
// What each mode's question asks, and how its wrong answer is made.
inline constexpr GeneratorRow kSum{.right = RightRule::Sum, .extraDice = kLowFaces};
inline constexpr GeneratorRow kTwice{.right = RightRule::Twice};
inline constexpr GeneratorRow kThrice{
    .right = RightRule::Thrice, .offset = WrongOffset::Spread, .apart = 3};
inline constexpr GeneratorRow kNegative{.right = RightRule::Sum, .prefix = "-"};
inline constexpr GeneratorRow kNext{.right = RightRule::SumPlusOne, .wrongShift = 1};
inline constexpr GeneratorRow kAverage{.right = RightRule::Average,
                                       .extraDice = kAllFaces,
                                       .averageRedraw = true,
                                       .wrongShift = 1};
}  // namespace rows

inline constexpr std::array<ControllerRow, 7> kControllerRows{{
    {.className = "NewBehaviourScript", .mode = findMode(scene::Add), .generator = rows::kSum},
    {.className = "NewBehaviourScript1",
     .mode = findMode(scene::Add2),
     .generator = rows::kSum,
     .scoreLabels = 2,
     .tutorialStep = false,
     .locksTapTargets = false,
     .failPanelHoldsTime = true,
     .hasTutorialOkButton = false,
     .hasIntertial = false,
     .labelObjects = true},
    {.className = "NewBehaviourScript2X",
     .mode = findMode(scene::DoubleIt),
     .generator = rows::kTwice},
    {.className = "NewBehaviourScript3X",
     .mode = findMode(scene::TripleIt),
     .generator = rows::kThrice,
     .logsSpreadLength = true},
    {.className = "NewBehaviourScriptInverse",
     .mode = findMode(scene::InverseIt),
     .generator = rows::kNegative},
    {.className = "NewBehaviourScriptNextNumber",
     .mode = findMode(scene::NextNumber),
     .generator = rows::kNext},
    {.className = "NewBehaviourScriptAvarage",
     .mode = findMode(scene::Average),
     .generator = rows::kAverage},
}};

constexpr const ControllerRow* findControllerRow(std::string_view className) {
    for (const auto& r : kControllerRows)
        if (r.className == className) return &r;
    return nullptr;
}
constexpr const ControllerRow& controllerRow(std::string_view className) {
    return *findControllerRow(className);
}

class QuestionController : public Behaviour, public TimeoutTarget {
public:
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

    const ControllerRow& row() const { return row_; }
    const PlayMode& playMode() const { return *row_.mode; }
    std::string_view className() const override { return row_.className; }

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
    explicit QuestionController(const ControllerRow& row);
    // The triple-sum controller's wired spread; only its length is read.
    const std::vector<std::int32_t>* spread_ = nullptr;

private:
    void wrongSceneWait();
    void FailePanelWait();
    void spawn(Tier size);
    void removeTimer();
    void lockTapTargets();
    void endRun();  // the first step of onretry and onHome
    std::int32_t storedScore() const;

    const ControllerRow& row_;
    std::int32_t wrongCount = 0;  // never assigned: what setprefs writes
    std::int32_t score = 0;       // never assigned: the score read's default, what ScoreSet writes
    std::int32_t highscore = 0;   // never assigned: the best read's default, what ScoreSet writes
};

#define NB_CONTROLLER_CLASS(Name)                                  \
    class Name final : public QuestionController {                 \
    public:                                                        \
        Name() : QuestionController(controllerRow(#Name)) {}       \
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

    NewBehaviourScript3X() : QuestionController(controllerRow("NewBehaviourScript3X")) {
        spread_ = &falseRandomNumber;
    }
};

}  // namespace nb
