// When the loop must run its next frame, desktop and browser alike: every refresh while
// anything moves or a question runs, at a due time when only something scheduled will change,
// on input alone otherwise.
#include "backends/common/frame_demand.h"

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb::backend {

void PrintTo(const FrameDemand& d, std::ostream* os) {
    if (d.everyFrame) *os << "every frame";
    else if (d.wakeIn) *os << "in " << *d.wakeIn << " s";
    else *os << "on input";
}

namespace {

SceneRegistry& scenes() {
    static SceneRegistry r = [] {
        SceneRegistry s;
        registerGameScenes(s);
        // A scene whose only behaviour schedules a call a while after it starts.
        s.add("Scheduled", [](SceneBuilder& b) {
            struct Later final : Behaviour {
                Later() { expose("done", [] {}); }
                std::string_view className() const override { return "Later"; }
                void start() override { ctx().scheduler.invoke(*this, "done", 0.8f); }
            };
            b.object("later").add<Later>();
        });
        return s;
    }();
    return r;
}

const FrameDemand kEveryFrame{true, std::nullopt};
const FrameDemand kOnInput{false, std::nullopt};
FrameDemand after(double seconds) { return {false, seconds}; }

// The ad service with nothing to tell: no placement loading, nothing to draw.
SimulatedAdService quietAds() {
    SimulatedAdService ads;
    DrawList ignored;
    ads.appendOverlay(ignored);
    return ads;
}

struct Played {
    explicit Played(const char* scene) : h(scenes()) {
        h.load(scene);
        for (int i = 0; i < 3; ++i) h.frame();
    }
    Harness h;
};

TEST(FrameDemand, AnIdleMenuWaitsForInputAndAChangedPictureAsksForTheNextFrame) {
    Played menu("MainMenu");
    const SimulatedAdService ads = quietAds();
    EXPECT_EQ(frameDemand(menu.h.engine(), ads, false), kOnInput);
    EXPECT_EQ(frameDemand(menu.h.engine(), ads, true), kEveryFrame);
    menu.h.engine().pointerDown(0, {360, 640});  // taken at the next frame
    EXPECT_EQ(frameDemand(menu.h.engine(), ads, false), kEveryFrame);
}

TEST(FrameDemand, ARunningQuestionMovesEveryFrameAndItsTutorialCardDoesNot) {
    Played tutorial("Add");
    const SimulatedAdService ads = quietAds();
    ASSERT_EQ(tutorial.h.engine().timeScale(), 0.0f) << "the tutorial card holds the clock";
    for (int i = 0; i < 200; ++i) tutorial.h.frame();  // the fade under the card waits for it too
    EXPECT_EQ(frameDemand(tutorial.h.engine(), ads, false), kOnInput);

    Played question("Add");
    question.h.store().setInt("tutorial", 1);
    for (int i = 0; i < 60; ++i) {
        question.h.frame();
        ASSERT_EQ(frameDemand(question.h.engine(), ads, false), kEveryFrame) << "frame " << i;
    }
    question.h.engine().setHeld(true);  // a pause card holds the time bar
    question.h.frame();
    question.h.frame();
    EXPECT_EQ(frameDemand(question.h.engine(), ads, false), kOnInput);
}

// A time-out, then the fail panel: every frame until nothing moves, then only input.
TEST(FrameDemand, TheFailPanelWaitsForThePlayerOnceItIsOpen) {
    Played question("Add");
    question.h.store().setInt("tutorial", 1);
    question.h.store().setInt("Counter", 2);  // two lives gone: the time-out takes the last
    int frames = 0;
    while (!question.h.object("Failedpanel").activeInHierarchy() && frames < 1000) {
        question.h.frame();
        ++frames;
    }
    ASSERT_TRUE(question.h.object("Failedpanel").activeInHierarchy());
    const SimulatedAdService ads = quietAds();
    for (int i = 0; i < 300 && frameDemand(question.h.engine(), ads, false) == kEveryFrame; ++i) question.h.frame();
    EXPECT_EQ(frameDemand(question.h.engine(), ads, false), kOnInput);
}

TEST(FrameDemand, WithNothingMovingTheNextFrameIsWhenTheGameOrTheAdsChange) {
    Played scheduled("Scheduled");  // its call is due 0.8 s after its start, in the first of three frames
    const double callIn = 0.8 - 3.0 / 60;
    SimulatedAdService ads = quietAds();
    // The game waits for its call, a third of a second at most (the most one frame covers).
    EXPECT_EQ(frameDemand(scheduled.h.engine(), ads, false), after(1.0 / 3));
    for (int i = 0; i < 30; ++i) scheduled.h.frame();
    const FrameDemand soon = frameDemand(scheduled.h.engine(), ads, false);
    EXPECT_FALSE(soon.everyFrame);
    ASSERT_TRUE(soon.wakeIn.has_value());
    EXPECT_NEAR(*soon.wakeIn, callIn - 30.0 / 60, 1e-5);

    // A placement that gets ready in 1.5 s, on an idle menu: the ads' time.
    Played menu("MainMenu");
    ads.initialize("3516519", true);
    DrawList ignored;
    ads.appendOverlay(ignored);
    ASSERT_EQ(ads.wakeIn(), 1.5);
    EXPECT_EQ(frameDemand(menu.h.engine(), ads, false), after(1.5));
    // And on the scene with the call, whichever comes first.
    EXPECT_NEAR(*frameDemand(scheduled.h.engine(), ads, false).wakeIn, callIn - 30.0 / 60, 1e-5);
}

}  // namespace
}  // namespace nb::backend
