// Moments: the fail panel says "New best!" when the run beat the best it began from and shows
// the best beside the score; the level scene says "Level N done" before the next level.
#include <gtest/gtest.h>

#include "game/extras/level_done.h"
#include "game/extras/new_best.h"
#include "game/timer/question_timer.h"
#include "scenes/registry.h"
#include "tests/question/mode_harness.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

using testing::ModeGame;

// Loses the last life on the question on screen and waits for the fail panel.
void fail(ModeGame& g) {
    g.h.store().setInt(key::Counter, kLives - 1);
    g.h.engine().tap("Wrong");
    for (int i = 0; i < 60 && !g.h.object("Failedpanel").activeInHierarchy(); ++i) g.h.frame();
    ASSERT_TRUE(g.h.object("Failedpanel").activeInHierarchy());
    g.h.frame();
}

TEST(NewBest, SaidWhenTheRunBeatTheBestItBeganFrom) {
    struct Case {
        const char* what;
        std::int32_t bestBefore, runScore;
        bool seenStart;  // the run's first question was played in this session
        bool earned;
    } cases[] = {
        {"beat it", 20, 25, true, true},
        {"beat it by one", 24, 25, true, true},
        {"tied it", 25, 25, true, false},
        {"fell short", 40, 25, true, false},
        {"a first run", 0, 3, true, true},
        {"nothing scored", 0, 0, true, false},
        {"a run from an earlier launch that holds the best", 25, 25, false, true},
        {"a run from an earlier launch below the best", 40, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeGame g;
        g.dismissTutorials();
        g.h.store().setInt("highscore", c.bestBefore);
        if (c.seenStart) {
            g.start(scene::Add);  // the run's first question, at 0
            g.h.run(0.3);
        }
        // The run went on to its score; the best follows it while a question runs.
        g.h.store().setInt("Score", c.runScore);
        g.start(scene::Add);
        g.h.run(1.5);
        fail(g);
        EXPECT_EQ(g.h.object("NewBest").get<NewBest>()->earned(), c.earned);
        EXPECT_EQ(g.h.object("newBestBadge").activeInHierarchy(), c.earned);
        EXPECT_EQ(g.h.text("scoreText1"), std::to_string(c.runScore));
        EXPECT_EQ(g.h.text("failBest"), "BEST " + std::to_string(std::max(c.bestBefore, c.runScore)));
        EXPECT_FALSE(g.h.store().hasKey("runStartBest:Score")) << "nothing of it is stored";
    }
}

TEST(NewBest, EveryModeHasItsOwnRunAndBest) {
    for (const PlayMode& m : kPlayModes) {
        SCOPED_TRACE(std::string(m.scene));
        ModeGame g;
        g.dismissTutorials();
        g.h.store().setInt(m.bestKey, 9);
        g.start(m.scene);
        g.h.run(0.3);
        g.h.store().setInt(m.scoreKey, 10);
        g.start(m.scene);
        g.h.run(1.5);
        fail(g);
        EXPECT_TRUE(g.h.object("newBestBadge").activeInHierarchy());
        EXPECT_EQ(g.h.text("failBest"), "BEST 10");
    }
}

class LevelDoneTest : public ::testing::Test {
protected:
    LevelDoneTest() : h(scenes()) {}
    static const SceneRegistry& scenes() { return testing::gameScenes(); }
    LevelDone& done() { return *h.object("LevelDone").get<LevelDone>(); }
    float clockLeft() { return h.object("timerScript").get<QuestionTimer>()->timeLeft(); }
    void solve() {
        h.engine().click("Right");
        h.frame();
        h.frame();  // the next level's first frame
    }
    Harness h;
};

TEST_F(LevelDoneTest, ARightAnswerIsSaidBeforeTheNextLevelWhoseClockWaits) {
    h.store().setInt("Levels", 7);
    h.load(scene::GamePlay);
    h.run(0.5);
    EXPECT_FALSE(done().showing()) << "no moment on entering";
    solve();
    EXPECT_EQ(h.store().getInt("Levels"), 8);
    ASSERT_TRUE(done().showing());
    EXPECT_EQ(h.text("doneTitle"), "LEVEL 7 DONE");
    EXPECT_EQ(h.text("doneNext"), "Next: level 8");
    EXPECT_TRUE(h.object("Levels7").activeInHierarchy()) << "level 8 stands behind it";
    h.run(1.0);
    EXPECT_TRUE(done().showing());
    EXPECT_FLOAT_EQ(clockLeft(), 8) << "the clock waits for the moment";
    h.run(0.3);
    EXPECT_FALSE(done().showing()) << "gone after a moment";
    h.run(1.0);
    EXPECT_LT(clockLeft(), 7.1f) << "then the clock runs";
}

TEST_F(LevelDoneTest, ATapGoesOnAtOnceAndReducedMotionStillSaysIt) {
    PlayerOptions o;
    o.reducedMotion = true;
    h.engine().playerOptions().set(o);
    h.store().setInt("Levels", 12);
    h.load(scene::GamePlay);
    h.run(0.5);
    solve();
    ASSERT_TRUE(done().showing());
    EXPECT_FLOAT_EQ(h.object("doneBadge").size().x, 96) << "at its size at once";
    h.engine().click("doneCard");
    h.frame();
    EXPECT_FALSE(done().showing());
    h.run(1.0);
    EXPECT_LT(clockLeft(), 7.1f);
}

TEST_F(LevelDoneTest, NoMomentAfterTheLastLevelOrWhenTheLevelWentElsewhere) {
    // The last level solved: the all-solved panel, as before, and no moment over it.
    h.store().setInt("Levels", 50);
    h.load(scene::GamePlay);
    h.run(0.5);
    solve();
    EXPECT_FALSE(done().showing());
    EXPECT_TRUE(h.object("pastLast").activeInHierarchy());
    // A wrong answer, a retry: nothing was solved.
    h.store().setInt("Levels", 5);
    h.engine().load(scene::GamePlay);
    h.run(0.5);
    h.engine().click("Wrong");
    h.run(0.6);
    h.engine().click("Onretry");
    h.frame();
    h.frame();
    EXPECT_FALSE(done().showing());
    // Solved, and the store erased before the next load: level 1 is not "the next".
    h.engine().click("Right");
    h.engine().click("resetAsk");
    h.engine().click("Resetallvalues");
    h.frame();
    h.frame();
    EXPECT_EQ(h.store().getInt("Levels", 1), 1);
    EXPECT_FALSE(done().showing());
}

}  // namespace
}  // namespace nb
