// Scene start of every question scene: what it reads, shows, logs and asks of the ads, the
// question size it picks by the row's tiers, and the scene it is built into.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <typeinfo>
#include <string>
#include <vector>

#include "game/extras/rewarded_ads_button.h"
#include "scenes/style.h"
#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::kModeScenes;
using testing::ModeGame;


// Adds up the copies made from the four dice templates. The templates themselves are not counted,
// so the result is the number of dice in the question.
int diceInQuestion(ModeGame& g) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += g.h.engine().copies("objects" + std::to_string(i));
    return n;
}

// Runs with the scene name as its parameter and ModeGame's default tap wiring; tests that depend
// on the path use EverySceneAndPath.
class EveryScene : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryScene, StartShowsTheStoredScoresAndLogsTheLives) {
    const std::string_view sceneName = GetParam();
    const PlayMode& row = requireMode(sceneName);
    ModeGame g;
    g.h.store().setInt(row.scoreKey, 7);
    g.h.store().setInt(row.bestKey, 9);
    // A count above 3 shows that the log line gives the stored number as it is, not limited to the
    // number of lives.
    g.h.store().setInt(key::Counter, 4);
    // Must be queued before the start, because the background is the first random draw the start
    // makes. A 2 selects BG2 and leaves the other two hidden.
    g.h.random().queue(2);  // the background
    g.start(sceneName);

    EXPECT_EQ(g.h.text("scoreText"), "7");
    EXPECT_EQ(g.h.text("scoreText1"), "7");
    if (row.controller.scoreLabels == 3)
        EXPECT_EQ(g.h.text("scoreText2"), "7");
    else
        EXPECT_EQ(g.h.find("scoreText2"), nullptr);
    EXPECT_EQ(g.h.text("highScoreText"), "9");
    // The start writes the store out exactly once.
    EXPECT_EQ(g.h.store().saves(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.h.object("BG" + std::to_string(i)).activeSelf(), i == 2) << i;

    const auto log = g.takeLog();
    // Checked first because front() and back() on an empty log would be undefined.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.back(), "This Is me4");
    if (row.controller.logsSpreadLength) {
        EXPECT_EQ(log.front(), "Length is  4");
    }

    // The start hides the banner at all nine positions in this order and then shows the smart one.
    // Comparing the whole list also rules out a missing, repeated or additional ad event.
    std::vector<std::string> banners;
    for (const char* p : {"bottom-left", "bottom-left-large", "bottom-right", "bottom-right-large",
                          "smart", "top-left", "top-left-large", "top-right", "top-right-large"})
        banners.push_back(std::string("ad hide ") + p);
    banners.push_back("ad show smart");
    EXPECT_EQ(g.h.events().take(), banners);

    QuestionController& c = g.controller();
    EXPECT_EQ(c.RightButton, g.h.object("Right").get<Button>());
    EXPECT_EQ(c.WrongButton, g.h.object("Wrong").get<Button>());
    EXPECT_EQ(c.className(), row.controller.className);
    // The controller sits on an object named after its class, so it can be found by that name as
    // well as by searching the scene.
    EXPECT_EQ(g.h.object(row.controller.className).get<QuestionController>(), &c);
}

TEST_P(EveryScene, TheCoverFadesOutOverOnePointThreeSecondsOfGameTime) {
    ModeGame g;
    // The fade runs on game time, which an open tutorial would stop.
    g.dismissTutorials();
    g.start(GetParam());
    Image& fade = *g.h.object("Fadepanel").get<Image>();
    // The fade is linear and the start has used one frame: 1 - (1/60) / 1.3 is about 0.987.
    EXPECT_NEAR(fade.alpha(), 1 - (1 / 60.0) / 1.3, 1e-4);
    // The total is now about 1.217 s, just short of 1.3 s. The next 0.1 s takes it to about 1.317
    // s, where alpha must be exactly 0 and not below it.
    g.h.run(1.2);
    EXPECT_GT(fade.alpha(), 0);
    g.h.run(0.1);
    EXPECT_EQ(fade.alpha(), 0);
    // PanelFade does it once more.
    g.controller().PanelFade();
    EXPECT_EQ(fade.alpha(), 1);
    g.h.run(1.31);
    EXPECT_EQ(fade.alpha(), 0);
}

// The four bounds split the scores into tiers with a fixed size, plus one range, from b[2] + 1 to
// b[3], where a random draw picks the size.
TEST_P(EveryScene, ScoreTiersPickTheQuestionSize) {
    const std::string_view sceneName = GetParam();
    const PlayMode& m = requireMode(sceneName);
    const auto& b = m.tierBounds;
    // Each bound belongs to the tier below it: b[0] gives 2 dice and b[0] + 1 gives 3. Negative
    // scores fall into the lowest tier, and scores above b[3] are back to a fixed 4.
    const std::pair<std::int32_t, int> fixed[] = {
        {-40, 2}, {b[0], 2}, {b[0] + 1, 3}, {b[1], 3}, {b[1] + 1, 4}, {b[2], 4}, {b[3] + 1, 4}};
    for (auto [score, dice] : fixed) {
        ModeGame g;
        g.h.store().setInt(m.scoreKey, score);
        g.start(sceneName);
        EXPECT_EQ(diceInQuestion(g), dice) << sceneName << " score " << score;
    }
    // Rows are the two pick rules and columns the draws 0 to 2. Draw 0 gives 3 dice under rule A
    // but 2 under rule B; the other draws agree.
    const int sizes[2][3] = {{3, 3, 4}, {2, 3, 4}};  // rule A, rule B
    // Both ends of the mixed range are tried, so a bound that is off by one shows up.
    for (std::int32_t score : {b[2] + 1, b[3]})
        for (int draw = 0; draw < 3; ++draw) {
            ModeGame g;
            g.h.store().setInt(m.scoreKey, score);
            // The order matters: the first value goes to the background, the second to the size.
            // Without the first, the draw under test would be spent on the background.
            g.h.random().queue(0);
            g.h.random().queue(draw);
            g.start(sceneName);
            // The comparison serves as the row index: false is 0 for rule A, true is 1 for rule B.
            EXPECT_EQ(diceInQuestion(g), sizes[m.mixedPick == MixedPick::TwoThreeFour][draw])
                << sceneName << " score " << score << " draw " << draw;
        }
}

// Handlers are looked up by their exact text, so renaming one, or changing its capitals, breaks
// callers without a compile error.
TEST_P(EveryScene, HandlersByName) {
    const PlayMode& row = requireMode(GetParam());
    ModeGame g;
    g.start(GetParam());
    QuestionController& c = g.controller();
    for (const char* h :
         {"RightClicked", "WrongClicked", "TaskOnClick", "Counter", "onretry", "onHome", "setprefs",
          "ScoreSet", "PanelFade", "TwoDicesSpawn", "ThreeDicesSpawn", "FourDiceSpawn",
          "FourDiceSpawnHigherNum"})
        EXPECT_TRUE(c.hasHandler(h)) << h;
    const bool sumTwo = GetParam() == scene::Add2;
    EXPECT_EQ(c.hasHandler("tutorialOkButton"), !sumTwo);
    EXPECT_EQ(c.hasHandler("Intertial"), !sumTwo);
    // The row's flag must agree with the handlers the class really offers, since the flag also
    // tells whether the scene has a tutorial panel and its button.
    EXPECT_EQ(row.controller.hasTutorialOkButton, !sumTwo);
}

// The handlers no code calls.
TEST_P(EveryScene, ScoreSetSetprefsAndIntertial) {
    const PlayMode& m = requireMode(GetParam());
    ModeGame g;
    g.h.store().setInt(m.scoreKey, 5);
    g.h.store().setInt(m.bestKey, 9);
    g.h.store().setInt(key::Counter, 2);
    g.start(GetParam());
    QuestionController& c = g.controller();
    c.call("ScoreSet");
    // The default of -1 separates a stored 0 from a missing key: these handlers write zeros,
    // whereas a finished run's retry erases its keys.
    EXPECT_EQ(g.h.store().getInt(m.scoreKey, -1), 0);
    EXPECT_EQ(g.h.store().getInt(m.bestKey, -1), 0);
    c.call("setprefs");
    EXPECT_EQ(g.h.store().getInt(key::Counter, -1), 0);
    // Drops the banner events of the start, so that the interstitial must be the only event left
    // below.
    g.h.events().take();
    // call() returns false where the class has no such handler, as in the second sum scene, and
    // the check is then skipped.
    if (c.call("Intertial")) {
        EXPECT_EQ(g.h.events().take(), std::vector<std::string>{"ad interstitial"});
    }
}

// Each thin class is its own type, picks its own row, and is the class its scene carries.
TEST(ControllerClasses, EachPicksItsRow) {
    struct Class {
        // Returns an owning raw pointer; the loop below puts it straight into a unique_ptr.
        std::function<QuestionController*()> make;
        std::string_view scene;
        std::string_view name;
    };
    const Class classes[] = {
        {[] { return new NewBehaviourScript; }, scene::Add, "NewBehaviourScript"},
        {[] { return new NewBehaviourScript1; }, scene::Add2, "NewBehaviourScript1"},
        {[] { return new NewBehaviourScript2X; }, scene::DoubleIt, "NewBehaviourScript2X"},
        {[] { return new NewBehaviourScript3X; }, scene::TripleIt, "NewBehaviourScript3X"},
        {[] { return new NewBehaviourScriptInverse; }, scene::InverseIt,
         "NewBehaviourScriptInverse"},
        {[] { return new NewBehaviourScriptNextNumber; }, scene::NextNumber,
         "NewBehaviourScriptNextNumber"},
        {[] { return new NewBehaviourScriptAvarage; }, scene::Average,
         "NewBehaviourScriptAvarage"},
    };
    for (const Class& k : classes) {
        std::unique_ptr<QuestionController> c(k.make());
        // Compares addresses, so the controller must refer to the table's own row and not to a
        // copy with equal values.
        EXPECT_EQ(&c->playMode(), &requireMode(k.scene));
        EXPECT_EQ(c->className(), k.name);

        ModeGame g;
        // The first load of a fresh harness takes effect at once, so the controller can be
        // examined without running a frame.
        g.h.load(k.scene);
        QuestionController& inScene = g.controller();
        // typeid gives the dynamic type only for an object of a polymorphic class, not for a
        // pointer to one, hence the two references.
        const QuestionController& made = *c;
        EXPECT_EQ(typeid(inScene), typeid(made)) << k.scene;
        EXPECT_EQ(inScene.gameObject().name(), k.name);
    }
}

// A row the game has no named class for still gets a controller and a timer over it.
TEST(ControllerClasses, ARowWithoutANamedClassGetsThePlainOnes) {
    // A changed copy of a real row. It is declared before the object because the controller and
    // timers keep pointing at it and it has to outlive them.
    PlayMode extra = requireMode(scene::DoubleIt);
    extra.scene = "Extra";
    extra.controller.className = "ExtraController";
    extra.timer.className = "ExtraTimer";
    // DoubleIT has a timer of its own for the button path. With that removed, both paths must fall
    // back to the row's ordinary timer, as the loop below checks.
    extra.buttonTimer.reset();
    GameObject o("Extra", nullptr);
    QuestionController& c = addQuestionController(o, extra);
    EXPECT_EQ(typeid(c), typeid(QuestionController));
    EXPECT_EQ(&c.playMode(), &extra);
    EXPECT_EQ(c.className(), "ExtraController");
    for (bool buttonPath : {false, true}) {
        QuestionTimer& t = addQuestionTimer(o, extra, buttonPath);
        EXPECT_EQ(typeid(t), typeid(QuestionTimer));
        EXPECT_EQ(t.className(), "ExtraTimer");
        EXPECT_EQ(&t.playMode(), &extra);
    }
}

class EverySceneAndPath
    : public ::testing::TestWithParam<std::tuple<std::string_view, Wiring>> {};

// What the scene builder promises the controller, the timer and the scenario runner.
TEST_P(EverySceneAndPath, TheSceneIsWiredAndNamed) {
    const auto [sceneName, wiring] = GetParam();
    const PlayMode& row = requireMode(sceneName);
    const PlayMode& m = row;
    ModeGame g(wiring);
    // Only loads and runs no frame, because the start would already change things checked below,
    // such as turning one background on.
    g.h.load(sceneName);
    QuestionController& c = g.controller();

    // Manager carries the path's timer, reporting to this controller.
    QuestionTimer* timer = g.timer();
    ASSERT_NE(timer, nullptr);
    // The first name is for the tap path, the second for the button path. They differ only in
    // DoubleIT: "TimeScript2X" against "TimerScript2X".
    const std::map<std::string_view, std::array<std::string_view, 2>> kTimerOfPath{
        {scene::Add, {"TimerScript", "TimerScript"}},
        {scene::Add2, {"TimerScript1", "TimerScript1"}},
        {scene::DoubleIt, {"TimeScript2X", "TimerScript2X"}},
        {scene::TripleIt, {"TimeScript3X", "TimeScript3X"}},
        {scene::InverseIt, {"TimeScriptInverse", "TimeScriptInverse"}},
        {scene::NextNumber, {"TimeScriptNextNumber", "TimeScriptNextNumber"}},
        {scene::Average, {"TimeScriptNextAvarage", "TimeScriptNextAvarage"}},
    };
    // The comparison is the array index: tap gives 0, button gives 1.
    EXPECT_EQ(timer->className(), kTimerOfPath.at(sceneName)[wiring == Wiring::Button]);
    EXPECT_EQ(timer->behaviourScript, &c);
    EXPECT_EQ(timer->timeBar, g.h.object("timeBar").get<Image>());
    EXPECT_TRUE(timer->timeBar->filled);
    EXPECT_EQ(g.h.object("timeBar").parent(), &g.h.object("slider"));
    EXPECT_EQ(c.Manager, &g.h.object("Manager"));
    EXPECT_EQ(c.slider, &g.h.object("slider"));

    // The answers: a tap target and a button on "Right" and "Wrong", riding on the labels.
    for (auto [target, label] :
         {std::pair{"Right", "RightText"}, std::pair{"Wrong", "Wrongtext"}}) {
        GameObject& o = g.h.object(target);
        EXPECT_EQ(o.tag(), target);
        EXPECT_EQ(o.parent(), &g.h.object(label));
        ASSERT_NE(o.get<TapTarget>(), nullptr);
        ASSERT_NE(o.get<Button>(), nullptr);
        // On the scene's path: the controller, then the history's run recorder.
        EXPECT_EQ(o.get<TapTarget>()->onTap.size(), wiring == Wiring::Tap ? 2u : 0u);
        EXPECT_EQ(o.get<Button>()->onClick.size(), wiring == Wiring::Button ? 2u : 0u);
        EXPECT_GE(o.size().x, 240);
        EXPECT_GE(o.size().y, 160);
        // Reference y grows downwards, so adding half the height gives the lower edge, which must
        // not reach into the banner. The next check keeps the upper edge more than 40 units below
        // the centre of the slider.
        EXPECT_LE(o.position().y + o.size().y / 2, style::kBannerTop);
        EXPECT_GT(o.position().y - o.size().y / 2, g.h.object("slider").position().y + 40);
    }
    // Scenes hold their answer labels in one of two ways: as an object whose text is on a child,
    // or directly as the text component.
    if (row.controller.labelObjects) {
        EXPECT_EQ(c.RightText.object, &g.h.object("RightText"));
        EXPECT_EQ(g.h.object("RightText").get<Text>(), nullptr) << "the text sits on a child";
    } else {
        EXPECT_EQ(c.RightText.label, g.h.object("RightText").get<Text>());
        EXPECT_EQ(c.Wrongtext.label, g.h.object("Wrongtext").get<Text>());
    }

    // Arrays wired by name and index.
    auto each = [&](const std::vector<GameObject*>& field, const char* name, std::size_t n) {
        // ASSERT leaves only the lambda, which is enough to keep the loop from indexing past a
        // short array; the remaining arrays are still checked.
        ASSERT_EQ(field.size(), n) << name;
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(field[i], &g.h.object(name + std::to_string(i))) << name << i;
    };
    each(c.BG, "BG", 3);
    each(c.chance, "chance", 3);
    each(c.dice, "dice", 6);
    each(c.diceSprites, "diceSprites", 6);
    each(c.objects, "objects", 4);
    for (int i = 0; i < 3; ++i) {
        GameObject& bg = g.h.object("BG" + std::to_string(i));
        // All backgrounds are off as built. The start turns on just the one it draws, so one left
        // on here would show beside it.
        EXPECT_FALSE(bg.activeSelf());
        EXPECT_EQ(bg.layer(), Layer::Backdrop);
        EXPECT_EQ(g.h.object("chance" + std::to_string(i)).get<Image>()->sprite, "heart");
    }
    // Fields count from 0 and sprites from 1: diceSprites[0] carries "die-1" and diceSprites[5]
    // carries "die-6".
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.diceSprites[i]->get<SpriteRenderer>()->sprite, "die-" + std::to_string(i + 1));
    for (GameObject* die : c.objects) {
        EXPECT_TRUE(die->activeSelf()) << "copies keep the template's flag";
        EXPECT_EQ(die->space(), Space::World);
        EXPECT_NE(die->get<SpriteRenderer>(), nullptr);
        // Templates may differ a little in width, between 0.7 and 1.1 world units.
        EXPECT_NEAR(die->size().x, 0.9f, 0.2f);
        // Off camera: only the copies are seen.
        EXPECT_LT(g.h.engine().toReference(die->position()).x, -100);
    }
    ASSERT_EQ(c.testText.size(), 2u);
    // The order in the array is the order on screen, with entry 0 on the left.
    EXPECT_LT(c.testText[0]->gameObject().position().x, c.testText[1]->gameObject().position().x);

    // The cover must not take part in hit tests, or it could catch taps meant for the answers
    // beneath it.
    EXPECT_FALSE(c.Fadepanel->raycastTarget);
    EXPECT_EQ(c.Fadepanel, g.h.object("Fadepanel").get<Image>());
    EXPECT_EQ(c.failedSound->clip, "buzz");
    EXPECT_EQ(c.ButtonTapSound->clip, "tap");
    EXPECT_EQ(c.failedSound, g.h.object("failedSound").get<AudioSource>());
    EXPECT_EQ(c.ButtonTapSound, g.h.object("ButtonTapSound").get<AudioSource>());

    // The fail panel: retry, home and, where a tag reloads this scene, continue.
    EXPECT_EQ(c.Failedpanel, &g.h.object("Failedpanel"));
    EXPECT_FALSE(c.Failedpanel->activeSelf());
    // Exactly one listener: a second would run the handler twice on one click.
    EXPECT_EQ(g.h.object("onretry").get<Button>()->onClick.size(), 1u);
    EXPECT_EQ(g.h.object("onHome").get<Button>()->onClick.size(), 1u);
    GameObject* cont = g.h.find("RewardedAdsButton");
    // A row with an empty tag gets no continue button at all, rather than a hidden or disabled
    // one.
    if (m.continueTag.empty()) {
        EXPECT_EQ(cont, nullptr);
    } else {
        ASSERT_NE(cont, nullptr);
        EXPECT_EQ(cont->tag(), m.continueTag);
        EXPECT_NE(cont->get<RewardedAdsButton>(), nullptr);
        EXPECT_NE(cont->get<Button>(), nullptr);
    }
    if (row.controller.hasTutorialOkButton) {
        EXPECT_EQ(c.tutorialPanel, &g.h.object("tutorialPanel"));
        EXPECT_EQ(g.h.object("tutorialOkButton").get<Button>()->onClick.size(), 1u);
    } else {
        EXPECT_EQ(g.h.find("tutorialPanel"), nullptr);
        EXPECT_EQ(g.h.find("tutorialOkButton"), nullptr);
    }
    // The cast succeeds only in the TrippleIT scene, whose class has this additional array. Its
    // length must already be set by the scene builder, before any start.
    if (auto* tripler = dynamic_cast<NewBehaviourScript3X*>(&c)) {
        EXPECT_EQ(tripler->falseRandomNumber.size(), std::size_t(kTripleSpreadLength));
    }
}

// The camera shows every spot a copy can land on, between the HUD and the time bar.
TEST(SceneLayout, TheCameraFramesTheDiceArea) {
    ModeGame g;
    g.h.load(scene::Add);
    // Half the width of a die of 0.9 world units. Copies are placed by their centre, so the
    // outermost centres need this margin.
    const float half = 0.45f;
    // World y grows upwards and reference y downwards, so the top left corner has the larger world
    // y. Centres from -2 to 2 and 0.137 to 4 become edges from -2.45 to 2.45 and -0.313 to 4.45.
    const Vec2 topLeft = g.h.engine().toReference({-2 - half, 4 + half, 0});
    const Vec2 bottomRight = g.h.engine().toReference({2 + half, 0.137f - half, 0});
    GameObject& hud = g.h.object("Hud");
    EXPECT_GE(topLeft.x, 0);
    EXPECT_LE(bottomRight.x, 720);
    // The upper edge of the highest die must lie at or below the lower edge of the HUD; the last
    // check does the same for the lowest die and the top of the slider.
    EXPECT_GE(topLeft.y, hud.position().y + hud.size().y / 2);
    GameObject& slider = g.h.object("slider");
    EXPECT_LE(bottomRight.y, slider.position().y - slider.size().y / 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryScene, ::testing::ValuesIn(kModeScenes),
                         testing::sceneTestName);
// Seven scenes times two paths give 14 runs of each test. The path is part of the name, as in
// "NewScene4Button", because names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Modes, EverySceneAndPath,
                         ::testing::Combine(::testing::ValuesIn(kModeScenes),
                                            ::testing::Values(Wiring::Tap, Wiring::Button)),
                         testing::sceneAndPathTestName);

}  // namespace
}  // namespace nb
