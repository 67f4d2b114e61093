// A whole run played with two keys, Tab and Enter (the same two a switch gives): into the
// Options screen and back, a mode with its tutorial, right and wrong answers chosen by the
// focus ring alone, the pause card and its way into the options, the fail panel and home;
// then the level mode. No pointer, no answer keys.
#include <gtest/gtest.h>

#include <string>

#include "backends/common/keyboard.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb::backend {
namespace {

class TwoKeys : public ::testing::Test {
protected:
    TwoKeys() : h(registry()) {
        h.random().seed(11);
        h.load("MainMenu");
        h.frame();
    }
    static const SceneRegistry& registry() { return testing::gameScenes(); }
    // Tab until the ring is on `name` (at most once round the buttons), then Enter.
    void choose(const std::string& name) {
        for (int i = 0; i < 40 && !(nav.visible() && *nav.focused() == name); ++i) {
            nav.move(h.engine(), Move::Next);
            h.frame();
            tabs++;
        }
        ASSERT_TRUE(nav.visible() && *nav.focused() == name) << "Tab never reached " << name << " in "
                                                              << h.engine().sceneName();
        ASSERT_TRUE(nav.press(h.engine()));
        h.frame();
        nav.refresh(h.engine());
    }
    void settle(double seconds) {
        h.run(seconds);
        nav.refresh(h.engine());
    }
    Harness h;
    FocusNavigator nav;
    int tabs = 0;
};

TEST_F(TwoKeys, AWholeRunOptionsIncluded) {
    choose("onOptions");
    settle(0.1);
    ASSERT_EQ(h.engine().sceneName(), "Options");
    choose("onMoreTime");
    choose("onMoreTime");
    choose("onMoreTime");  // no time limit: as long as a switch player needs
    EXPECT_EQ(h.engine().playerOptions().get().moreTime, MoreTime::NoLimit);
    choose("onBack");
    settle(0.1);
    ASSERT_EQ(h.engine().sceneName(), "MainMenu");

    choose("onPlay");
    settle(0.1);
    ASSERT_EQ(h.engine().sceneName(), "Add");
    choose("tutorialOkButton");
    settle(2);
    choose("Right");
    settle(0.5);
    EXPECT_EQ(h.store().getInt("Score", 0), 1);

    // The pause card, and the options from it, back to the same run.
    settle(1.5);
    choose("pauseButton");
    choose("pauseOptions");
    settle(0.1);
    ASSERT_EQ(h.engine().sceneName(), "Options");
    choose("onReducedMotion");
    choose("onBack");
    settle(0.1);
    ASSERT_EQ(h.engine().sceneName(), "Add");
    EXPECT_TRUE(h.engine().playerOptions().get().reducedMotion);

    for (int life = 1; life <= 3; ++life) {
        settle(1.5);
        choose("Wrong");
        settle(0.5);
        EXPECT_EQ(h.store().getInt("Counter", 0), life);
    }
    ASSERT_TRUE(h.object("Failedpanel").activeInHierarchy());
    choose("onHome");
    settle(0.1);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    EXPECT_EQ(h.store().hasKey("Counter"), false) << "the run ended";

    // And the level mode.
    choose("OpenScene");
    settle(0.5);
    ASSERT_EQ(h.engine().sceneName(), "GamePlay");
    choose("Right");
    settle(0.5);
    EXPECT_EQ(h.store().getInt("Levels", 1), 2);
    EXPECT_GT(tabs, 0);
}

}  // namespace
}  // namespace nb::backend
