// The clock of the level scene: a time-out ends the level as a wrong answer does, whatever
// another mode left in the shared life counter, and never leaves the level scene.
#include "tests/levels/level_rig.h"

namespace nb::test {
namespace {

class LevelTimeOut : public ::testing::TestWithParam<int> {};  // "Counter", -1: missing

TEST_P(LevelTimeOut, EndsTheLevelLikeAWrongAnswerAndStaysInTheScene) {
    const int counter = GetParam();
    LevelRig r;
    if (counter >= 0) r.h.store().setInt(key::Counter, counter);
    r.open(20);
    r.h.log().take();

    // The bar drains on game time: 8 s in this scene.
    r.h.run(4, 0.05);
    EXPECT_NEAR(r.h.object("timeBar").get<Image>()->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(r.button("Wrong").interactable);

    r.runToTimeOut();
    ASSERT_EQ(r.h.find("timerScript")->get<QuestionTimer>(), nullptr) << "the clock is gone";
    // The level's wrong-answer path ran at once: locked buttons, hidden bar, one shake.
    EXPECT_EQ(r.h.log().take(), std::vector<std::string>{"Wrong"});
    EXPECT_FALSE(r.button("Right").interactable);
    EXPECT_FALSE(r.button("Wrong").interactable);
    EXPECT_FALSE(r.h.object("timeBar").activeSelf());
    EXPECT_FALSE(r.active("completePanel"));

    r.h.run(0.55, 0.05);
    EXPECT_TRUE(r.active("completePanel"));
    EXPECT_FALSE(r.h.object("Right").activeSelf());
    EXPECT_FALSE(r.h.object("Wrong").activeSelf());

    // No reload of another mode's scene, no lost life, nothing more however long one waits.
    r.h.run(10, 0.1);
    EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
    EXPECT_FALSE(r.h.engine().pendingLoad().has_value());
    EXPECT_EQ(r.h.store().getInt(key::Counter, -1), counter);
    EXPECT_EQ(r.h.store().getInt(key::Levels), 20);
    EXPECT_EQ(r.events("shake"), 1);
    EXPECT_LE(r.events("sound failedSound"), 1);

    r.h.engine().click("Onretry");
    r.h.frame();
    EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
    r.h.frame();
    r.h.frame();
    EXPECT_EQ(r.shownLevels(), std::vector<int>{19});
}

INSTANTIATE_TEST_SUITE_P(Counter, LevelTimeOut, ::testing::Values(-1, 0, 1, 2, 3, 7));

TEST(LevelTimeOut, AnAnswerJustBeforeTheTimeOutWins) {
    // Right: the reload is already asked for and the level advanced; the time-out in the
    // same frame changes neither.
    {
        LevelRig r;
        r.open(4);
        r.h.run(7.95, 0.05);
        r.h.engine().click("Right");
        r.h.run(0.2, 0.05);
        EXPECT_EQ(r.h.engine().sceneName(), scene::GamePlay);
        EXPECT_EQ(r.h.store().getInt(key::Levels), 5);
        r.h.frame();
        EXPECT_EQ(r.shownLevels(), std::vector<int>{4});
    }
    // Wrong: the time-out finds the level over and adds nothing.
    {
        LevelRig r;
        r.open(4);
        r.h.run(7.9, 0.05);
        r.h.engine().click("Wrong");
        r.h.run(2, 0.05);
        EXPECT_EQ(r.events("shake"), 1);
        EXPECT_EQ(r.count(r.h.log().lines(), "Wrong"), 1);
        EXPECT_TRUE(r.active("completePanel"));
        EXPECT_FALSE(r.h.engine().pendingLoad().has_value());
    }
}

}  // namespace
}  // namespace nb::test
