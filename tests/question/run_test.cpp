// A run across questions: lives shown and shared by all modes, the best score, the fail panel
// with retry and home, the tutorial hold, the back key, the pause, the timer's time-out in the
// scenes, and where the second sum scene departs from the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::kModeScenes;
using testing::ModeGame;



// Reads the icons chance0 to chance2 in index order, so {false, true, true} means that chance0 is
// hidden and one life is gone.
std::vector<bool> lives(ModeGame& g) {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(g.h.object("chance" + std::to_string(i)).activeSelf());
    return out;
}

// Opens the fail panel the way a player does: the third wrong tap.
void loseLastLife(ModeGame& g, std::string_view sceneName) {
    // Two lives are already spent, so one wrong tap brings the count to 3. The count has to be
    // stored before the start, and callers that want other keys in place must set them before
    // calling too.
    g.h.store().setInt(key::Counter, 2);
    g.start(sceneName);
    g.h.engine().tap("Wrong");
    g.h.run(0.35);
    // ASSERT returns from this helper alone. If the panel stays closed, the calling test is marked
    // as failed but still runs on.
    ASSERT_TRUE(g.h.object("Failedpanel").activeSelf());
}

class RunOfScene : public ::testing::TestWithParam<std::string_view> {};

TEST_P(RunOfScene, LifeIconsFollowTheStoredCount) {
    // Counts 1 to 3 hide the icons from chance0 upwards. Counts outside 0 to 3 hide none: 4 and -1
    // both show all three, just as 0 does.
    const std::pair<int, std::vector<bool>> cases[] = {
        {0, {true, true, true}},   {1, {false, true, true}},  {2, {false, false, true}},
        {3, {false, false, false}}, {4, {true, true, true}}, {-1, {true, true, true}}};
    for (const auto& [counter, shown] : cases) {
        ModeGame g;
        g.dismissTutorials();
        g.h.store().setInt(key::Counter, counter);
        g.start(GetParam());
        // The icons are read a little after the start, so the test does not depend on the exact
        // frame in which they change.
        g.h.run(0.1);
        EXPECT_EQ(lives(g), shown) << "Counter " << counter;
    }
}

// Score and best start out equal, so one right answer must raise both. In DoubleIT a tap is worth
// 4 points, so 9 becomes 13.
TEST_P(RunOfScene, TheBestScoreFollowsTheScoreWithinAFixedStep) {
    const PlayMode& m = requireMode(GetParam());
    ModeGame g;
    g.dismissTutorials();
    g.h.store().setInt(m.scoreKey, 9);
    g.h.store().setInt(m.bestKey, 9);
    g.start(GetParam());
    g.h.engine().tap("Right");
    g.h.frame();
    const int score = 9 + m.tap.points;
    // One frame after the tap the stored best and its label still hold the old value; two more
    // frames must be enough to raise them.
    EXPECT_EQ(g.h.store().getInt(m.bestKey), 9);
    EXPECT_EQ(g.h.text("highScoreText"), "9");
    g.h.frame();
    g.h.frame();
    EXPECT_EQ(g.h.store().getInt(m.bestKey), score);
    // Three frames are far shorter than the 0.3 s wait, so the label must have changed in the
    // running scene and not through the start of the next one.
    EXPECT_EQ(g.h.text("highScoreText"), std::to_string(score)) << "before the reload";

    // A score that does not beat the best changes nothing.
    ModeGame lower;
    lower.dismissTutorials();
    lower.h.store().setInt(m.scoreKey, 3);
    lower.h.store().setInt(m.bestKey, 50);
    lower.start(GetParam());
    // Time for the comparison to run; without it the unchanged best would prove nothing.
    lower.h.run(0.2);
    EXPECT_EQ(lower.h.store().getInt(m.bestKey), 50);
    EXPECT_EQ(lower.h.text("highScoreText"), "50");
}

// Both handlers are tried twice: with three lives lost, where they clear the run's keys, and with
// two lost, where they only change the scene.
TEST_P(RunOfScene, RetryAndHomeEndOnlyAFinishedRun) {
    const std::string_view sceneName = GetParam();
    const PlayMode& row = requireMode(sceneName);
    const PlayMode& m = row;
    for (const char* button : {"onretry", "onHome"}) {
        SCOPED_TRACE(button);
        ModeGame g;
        g.dismissTutorials();
        // The best is above the score here, so 8 must survive the clearing of the run. Both are
        // stored before loseLastLife, which starts the scene.
        g.h.store().setInt(m.scoreKey, 6);
        g.h.store().setInt(m.bestKey, 8);
        loseLastLife(g, sceneName);
        g.h.engine().click(button);
        g.h.frame();
        // The keys must be gone, not set to 0; hasKey tells the two apart.
        EXPECT_FALSE(g.h.store().hasKey(key::Counter));
        EXPECT_FALSE(g.h.store().hasKey(m.scoreKey));
        EXPECT_EQ(g.h.store().getInt(m.bestKey), 8);
        const bool retry = std::string_view(button) == "onretry";
        EXPECT_EQ(g.h.engine().sceneName(), retry ? sceneName : scene::MainMenu);
        // Retry runs the next question at full speed; home leaves the time scale to the menu.
        EXPECT_EQ(g.h.engine().timeScale(), retry || !row.controller.failPanelHoldsTime ? 1.0f : 0.0f);
        // The previous frame ended with the scene swap, so one more frame is needed for the new
        // scene to run its start and fill in the labels.
        if (retry) {
            g.h.frame();
            EXPECT_EQ(g.h.text("scoreText"), "0");
            EXPECT_EQ(lives(g), (std::vector<bool>{true, true, true}));
        }
    }
    // With lives left both keep the run.
    for (const char* handler : {"onretry", "onHome"}) {
        ModeGame g;
        g.h.store().setInt(key::Counter, 2);
        g.h.store().setInt(m.scoreKey, 6);
        g.start(sceneName);
        // Called by name because the fail panel, which a player would need for these buttons, is
        // not open at a count of 2.
        g.controller().call(handler);
        g.h.frame();
        EXPECT_EQ(g.h.store().getInt(key::Counter), 2) << handler;
        EXPECT_EQ(g.h.store().getInt(m.scoreKey), 6) << handler;
        EXPECT_EQ(g.h.engine().sceneName(),
                  std::string_view(handler) == "onretry" ? sceneName : scene::MainMenu);
    }
}

// Starts with no tutorial key stored, which is what a first launch looks like.
TEST_P(RunOfScene, TheTutorialHoldsTheGameUntilDismissed) {
    const std::string_view sceneName = GetParam();
    const PlayMode& row = requireMode(sceneName);
    const PlayMode& m = row;
    ModeGame g;
    g.start(sceneName);
    if (!row.controller.tutorialStep) {
        // The second sum scene is never held.
        EXPECT_EQ(g.h.engine().timeScale(), 1.0f);
        g.h.run(1);
        // A free clock takes 5 s down to about 3.98 s: the starting frame of 1/60 s and then one
        // second.
        EXPECT_LT(g.timer()->timeLeft(), 4.1f);
        return;
    }
    EXPECT_EQ(g.h.engine().timeScale(), 0.0f);
    EXPECT_TRUE(g.h.object("tutorialPanel").activeSelf());
    // Ten seconds is longer than the longest countdown, 7 s, so a clock that still ran would time
    // out here. The bar has lost just the starting frame.
    g.h.run(10);
    EXPECT_FLOAT_EQ(g.timer()->timeLeft(), g.timer()->maxTime - 1 / 60.0f) << "the bar stands";
    EXPECT_FALSE(g.h.store().hasKey(key::Counter)) << "no time-out";

    // An answer is judged, but its scheduled reload waits for the clock.
    g.markScene();
    g.h.engine().tap("Right");
    g.h.frame();
    EXPECT_EQ(g.h.store().getInt(m.scoreKey), m.tap.points);
    // Ten times the 0.3 s wait, so the reload is held by the stopped clock and not merely late.
    g.h.run(3);
    EXPECT_FALSE(g.reloaded());

    g.h.engine().click("tutorialOkButton");
    g.h.frame();
    EXPECT_EQ(g.h.store().getInt(m.tutorialKey), 1);
    EXPECT_FALSE(g.h.object("tutorialPanel").activeSelf());
    EXPECT_EQ(g.h.engine().timeScale(), 1.0f);
    // The whole wait is still ahead after the dismissal, since no game time passed during the
    // hold. The extra 0.05 s leaves room for the frames around it.
    g.h.run(m.tap.delay + 0.05);
    EXPECT_TRUE(g.reloaded());
    // Any other stored value still holds the game.
    ModeGame other;
    other.h.store().setInt(m.tutorialKey, 2);
    other.start(sceneName);
    EXPECT_EQ(other.h.engine().timeScale(), 0.0f);
}

TEST_P(RunOfScene, TheBackKeyLeavesForTheMenuOnAndroidOnly) {
    for (bool android : {false, true}) {
        ModeGame g(Wiring::Tap, android);
        g.h.store().setInt(key::Counter, 1);
        g.start(GetParam());
        // Taken after the start, so that keys written by the start itself do not count as changes
        // made by the back key.
        const auto before = g.h.store().values();
        g.h.engine().pressBack();
        g.h.frame();
        EXPECT_EQ(g.h.engine().sceneName(), android ? scene::MainMenu : GetParam()) << android;
        // On Android the load has already been carried out by the frame above; elsewhere none was
        // requested.
        EXPECT_FALSE(g.h.engine().pendingLoad().has_value());
        EXPECT_EQ(g.h.store().values(), before) << "no key changes";
    }
}

TEST_P(RunOfScene, APauseStartsANewQuestionWithoutALostLife) {
    const PlayMode& m = requireMode(GetParam());
    ModeGame g;
    g.dismissTutorials();
    g.start(GetParam());
    g.markScene();
    // The game was not paused before, so this sends the resume side alone and must leave the
    // marked scene in place.
    g.h.engine().setPaused(false);
    g.h.frame();
    EXPECT_FALSE(g.reloaded()) << "resuming does nothing";
    g.h.engine().setPaused(true);
    g.h.frame();
    EXPECT_TRUE(g.reloaded());
    EXPECT_EQ(g.h.engine().sceneName(), GetParam());
    EXPECT_FALSE(g.h.store().hasKey(key::Counter));

    // Within the wait after a right answer: the points are kept, the scheduled retry is
    // dropped with the old scene (it would have ended this finished run).
    ModeGame late;
    late.dismissTutorials();
    late.h.store().setInt(key::Counter, 3);
    late.h.store().setInt(m.scoreKey, 5);
    late.start(GetParam());
    late.h.engine().tap("Right");
    late.h.frame();
    late.h.engine().setPaused(true);
    // Well past the 0.3 s wait. With a count of 3, a retry that outlived its scene would have
    // erased both keys checked below.
    late.h.run(1.5);
    EXPECT_EQ(late.h.store().getInt(m.scoreKey), 5 + m.tap.points);
    EXPECT_EQ(late.h.store().getInt(key::Counter), 3);
}

TEST_P(RunOfScene, ATimeOutWithLivesLeftReloadsAndTheThirdOpensTheFailPanel) {
    const std::string_view sceneName = GetParam();
    for (int counter : {0, 1, 2}) {
        SCOPED_TRACE(counter);
        ModeGame g;
        g.dismissTutorials();
        g.h.store().setInt(key::Counter, counter);
        g.start(sceneName, 0.1);
        g.markScene();
        // isOverBar() is true while the countdown runs and turns false at the time-out. The limit
        // of 200 frames, 20 s, ends the loop if that does not happen.
        int frames = 0;
        while (g.timer()->isOverBar() && frames++ < 200) g.h.frame(0.1);
        ASSERT_FALSE(g.timer()->isOverBar());
        // The starting frame is not in the count and the time-out may trail the empty bar by a
        // frame, so the tolerance is a little over two frames of 0.1 s.
        EXPECT_NEAR(frames * 0.1, g.timer()->maxTime, 0.25);
        EXPECT_EQ(g.h.store().getInt(key::Counter), counter + 1);
        // After a time-out neither answer may be tapped, or a late tap could change the score or
        // the lives again.
        EXPECT_FALSE(g.h.object("Right").get<TapTarget>()->enabled);
        EXPECT_FALSE(g.h.object("Wrong").get<TapTarget>()->enabled);
        // Longer than the 0.4 s between the time-out and the next question. At the third lost life
        // the same wait must end in the panel, with the old scene kept.
        g.h.run(0.5, 0.1);
        if (counter < 2) {
            EXPECT_TRUE(g.reloaded());
        } else {
            EXPECT_FALSE(g.reloaded());
            EXPECT_TRUE(g.h.object("Failedpanel").activeSelf());
        }
    }
}

// GoogleTest does not allow spaces in test names, so "New Scene 4" becomes "NewScene4".
INSTANTIATE_TEST_SUITE_P(Modes, RunOfScene, ::testing::ValuesIn(kModeScenes),
                         testing::sceneTestName);

TEST(SharedCounter, LivesLostInOneModeCountInTheNext) {
    ModeGame g;
    g.dismissTutorials();
    g.start(scene::Add);
    for (int i = 0; i < 2; ++i) {
        g.h.engine().tap("Wrong");
        g.h.run(0.35);
        // The run brings the reload and this frame lets the new scene run its start, so the next
        // tap meets a fresh question.
        g.h.frame();
    }
    EXPECT_EQ(g.h.store().getInt(key::Counter), 2);
    EXPECT_EQ(g.h.engine().sceneName(), scene::Add);
    // A scene is already loaded, so start() spends one frame on the swap and a second on the new
    // scene's start. The count of 2 lives on in the store.
    g.start(scene::DoubleIt);
    g.h.run(0.1);
    EXPECT_EQ(lives(g), (std::vector<bool>{false, false, true}));
    g.h.engine().tap("Wrong");
    g.h.run(0.35);
    EXPECT_TRUE(g.h.object("Failedpanel").activeSelf());
    EXPECT_EQ(g.h.store().getInt(key::Counter), 3);
}

TEST(SharedKeys, TheTwoSumScenesPlayOneRun) {
    ModeGame g;
    g.dismissTutorials();
    g.start(scene::Add);
    g.h.engine().tap("Right");
    g.h.run(0.35);
    g.start(scene::Add2);
    // The point won in the first scene is shown in the second, so both must use the same score
    // key.
    EXPECT_EQ(g.h.text("scoreText"), "1");
    g.h.run(0.1);
    EXPECT_EQ(g.h.store().getInt("highscore"), 1);
}

// Where "New Scene 4" departs from the other question scenes.
TEST(SecondSumScene, AnswersStayTappableAndEveryTapCounts) {
    ModeGame g;
    g.start(scene::Add2);
    g.h.engine().tap("Right");
    g.h.frame();
    EXPECT_TRUE(g.h.object("Right").get<TapTarget>()->enabled);
    EXPECT_TRUE(g.h.object("Wrong").get<TapTarget>()->enabled);
    // A second tap inside the 0.3 s wait scores again: 1 + 1 gives 2.
    g.h.engine().tap("Right");
    g.h.frame();
    EXPECT_EQ(g.h.store().getInt("Score"), 2);
    g.h.engine().tap("Wrong");
    g.h.frame();
    EXPECT_EQ(g.h.store().getInt(key::Counter), 1) << "a wrong tap after a right one costs a life";
    // The two right taps account for both sounds; the wrong one adds none of this kind.
    EXPECT_EQ(g.events("sound ButtonTapSound"), 2);
}

TEST(SecondSumScene, TheFailPanelHoldsTheGameAndRetryReleasesIt) {
    ModeGame g;
    loseLastLife(g, scene::Add2);
    EXPECT_EQ(g.h.engine().timeScale(), 0.0f);
    EXPECT_EQ(g.h.find("RewardedAdsButton"), nullptr) << "no tag continues this scene";
    g.h.engine().click("onretry");
    g.h.frame();
    EXPECT_EQ(g.h.engine().timeScale(), 1.0f);
    // The swap is done, but the new scene has yet to run its start, which must not stop the clock
    // again.
    g.h.frame();
    g.h.run(1);
    EXPECT_EQ(g.h.engine().timeScale(), 1.0f) << "the next question runs";
    EXPECT_LT(g.timer()->timeLeft(), 4.1f);
}

TEST(TripleScene, TheLengthLineComesFirst) {
    ModeGame g;
    g.h.store().setInt(key::Counter, 1);
    g.start(scene::TripleIt);
    const auto log = g.takeLog();
    // ASSERT protects the indexing below. The two lines in between are counted but their text is
    // left open.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Length is  4");
    EXPECT_EQ(log[3], "This Is me1");
}

}  // namespace
}  // namespace nb
