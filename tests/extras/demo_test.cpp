// The ad test panel scene: each button makes its one request of the ad service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

using testing::gameScenes;

// Loads the ad panel scene in the harness, clicks its buttons by name and compares the recorded
// event strings with the expected ones. Each table row pairs a button with the one string its
// click must record. A frame runs after each load, and again after the clicks, before the result
// is read.
struct Press {
    const char* button;
    const char* request;
};

const Press kPresses[] = {
    {"ShowInterstitial", "ad interstitial"},
    {"ShowBanner", "ad show top-left"},
    {"ShowBannerLarge", "ad show top-right-large"},
    {"HideBanner", "ad hide top-left"},
    {"HideBannerLarge", "ad hide top-right-large"},
};

TEST(AdTestPanel, EachButtonMakesOneRequest) {
    for (const Press& p : kPresses) {
        // A new harness for each row keeps one button's request out of the next row's record.
        Harness h(gameScenes());
        h.load(scene::AdTestPanel);
        h.frame();
        EXPECT_TRUE(h.events().take().empty()) << "the panel asks nothing by itself";
        h.engine().click(p.button);
        h.frame();
        EXPECT_EQ(h.events().take(), std::vector<std::string>{p.request}) << p.button;
        EXPECT_TRUE(h.log().lines().empty());
    }
}

TEST(AdTestPanel, HidingBeforeShowingOnlyPassesTheHideRequests) {
    Harness h(gameScenes());
    h.load(scene::AdTestPanel);
    h.frame();
    // No banner has been shown, and the third click repeats the first. Every click must still give
    // its own request, in click order.
    for (const char* b : {"HideBanner", "HideBannerLarge", "HideBanner"}) h.engine().click(b);
    h.frame();
    EXPECT_EQ(h.events().take(), (std::vector<std::string>{"ad hide top-left", "ad hide top-right-large",
                                                           "ad hide top-left"}));
}

TEST(AdTestPanel, IsReachableByNameAndLeadsBackToTheMenu) {
    Harness h(gameScenes());
    h.load(scene::MainMenu);
    h.frame();
    h.load(scene::AdTestPanel);
    h.frame();
    // An assertion, because the click below means nothing unless the panel scene is the one
    // loaded.
    ASSERT_EQ(h.engine().sceneName(), scene::AdTestPanel);
    h.engine().click("OpenScene");
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), scene::MainMenu);
}

}  // namespace
}  // namespace nb
