// The continue button against the simulated ad service, on the real engine, driven the way
// a backend drives both: ads first each turn, every tap offered to the overlay first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/simulated_ad_service.h"
#include "game/extras/rewarded_ads_button.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "platform/accessible.h"
#include "scenes/registry.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

constexpr Vec2 kContinueAt{360, 800};
constexpr Vec2 kRetryAt{360, 950};

Vec2 centre(SimulatedAdService::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

SceneRegistry rigScenes() {
    SceneRegistry r;
    // A fail panel already open: its continue button starts with the scene.
    r.add("Rig", [](SceneBuilder& b) {
        GameObject& panel = b.object("Failedpanel");
        GameObject& button = b.object("RewardedAdsButton", &panel);
        button.setTag("WatchAd2X");
        button.setPosition({kContinueAt.x, kContinueAt.y, 0});
        button.setSize({300, 100});
        button.add<Button>();
        button.add<RewardedAdsButton>();
        // Any other button of the panel, to see whether taps get through.
        GameObject& retry = b.object("onretry", &panel);
        retry.setPosition({kRetryAt.x, kRetryAt.y, 0});
        retry.setSize({300, 100});
        Log* log = &b.services().log;
        retry.add<Button>().onClick.add([log] { log->write("retry pressed"); });
    });
    auto standIn = [](SceneBuilder& b) { b.object("StandIn"); };
    for (const auto& m : kPlayModes) r.add(std::string(m.scene), standIn);
    return r;
}

struct Game {
    Game()
        : scenes(rigScenes()),
          engine(EngineDeps{store, ads, android, random, log, audio}, scenes,
                 HarnessOptions::testConfig(), PlatformInfo{}) {
        engine.loadNow("Rig");
    }
    void turn(double dt = 1.0 / 60) {
        ads.tick(dt);
        engine.frame(dt);
    }
    void run(double seconds) {
        const auto n = static_cast<long>(std::ceil(seconds * 60 - 1e-9));
        for (long i = 0; i < n; ++i) turn();
    }
    void tap(Vec2 p) {
        if (!ads.handlePointer(p)) engine.pointerTap(p);
    }
    Button& button() { return *engine.find("RewardedAdsButton")->get<Button>(); }

    SceneRegistry scenes;
    MemoryStore store;
    SimulatedAdService ads;
    EventLog events;
    RecordingAndroid android{events};
    ScriptedRandom random;
    CapturedLog log;
    RecordingAudio audio{events};
    Engine engine;
};

TEST(AdsInTheGame, TheServiceInitialisesOnceAcrossManyFailPanels) {
    Game g;
    // Five fail panels within the first second, each asking to initialise.
    for (int i = 0; i < 5; ++i) {
        g.run(0.2);
        g.engine.load("Rig");
    }
    g.turn();
    EXPECT_TRUE(g.ads.initialized());
    EXPECT_EQ(g.ads.gameId(), "1234567");
    // Ready 1.5 s after the first request (at the first frame), not after the last one.
    g.run(0.4);
    EXPECT_FALSE(g.ads.isReady("Continue"));
    g.run(0.15);
    EXPECT_TRUE(g.button().interactable);
    EXPECT_TRUE(g.ads.isReady("Continue"));
}

TEST(AdsInTheGame, AWatchedVideoContinuesTheRun) {
    Game g;
    g.store.setInt("Counter", 3);
    g.store.setInt("Score1", 40);
    g.turn();
    EXPECT_FALSE(g.button().interactable);
    g.run(1.5);
    ASSERT_TRUE(g.button().interactable);
    g.tap(kContinueAt);
    g.turn();
    ASSERT_TRUE(g.ads.videoPlaying());
    // While it plays the game hears no taps.
    g.tap(kRetryAt);
    g.run(2);
    EXPECT_TRUE(g.log.take().empty());
    g.run(3.1);
    EXPECT_FALSE(g.ads.videoPlaying());
    EXPECT_EQ(g.engine.sceneName(), "DoubleIT");
    EXPECT_FALSE(g.store.hasKey("Counter"));
    EXPECT_EQ(g.store.getInt("Score1"), 40);
}

TEST(AdsInTheGame, ASkippedVideoLeavesThePanelAsItWas) {
    Game g;
    g.store.setInt("Counter", 3);
    g.run(1.6);
    g.tap(kContinueAt);
    g.run(1);
    g.tap(centre(SimulatedAdService::skipRect()));
    g.run(1);
    EXPECT_EQ(g.engine.sceneName(), "Rig");
    EXPECT_EQ(g.store.getInt("Counter"), 3);
    EXPECT_TRUE(g.button().interactable);
    // The panel takes taps again; and the next video, once loaded, can still continue.
    g.tap(kRetryAt);
    g.turn();
    EXPECT_EQ(g.log.take(), std::vector<std::string>{"retry pressed"});
    g.run(1.5);
    g.tap(kContinueAt);
    g.run(5.1);
    EXPECT_EQ(g.engine.sceneName(), "DoubleIT");
}

TEST(AdsInTheGame, APressBeforeAnyVideoLoadedFailsQuietly) {
    Game g;
    g.store.setInt("Counter", 3);
    g.turn();
    g.button().interactable = true;  // as if the scene forgot to wait
    g.tap(kContinueAt);
    g.run(1);
    EXPECT_FALSE(g.ads.videoPlaying());
    EXPECT_EQ(g.engine.sceneName(), "Rig");
    EXPECT_EQ(g.store.getInt("Counter"), 3);
}

// The real question scenes on the simulated service, as the game runs them.
struct RealGame {
    explicit RealGame(bool testMode)
        : ads(options(testMode)),
          engine(EngineDeps{store, ads, android, random, log, audio}, scenes(), HarnessOptions::testConfig(),
                 PlatformInfo{}) {}
    static SimulatedAdOptions options(bool testMode) {
        SimulatedAdOptions o;
        o.testMode = testMode;
        return o;
    }
    static const SceneRegistry& scenes() { return testing::gameScenes(); }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            ads.tick(1.0 / 60);
            engine.frame(1.0 / 60);
        }
    }
    std::string text(const char* name) { return engine.find(name)->getInChildren<Text>()->text; }
    // Into "Add" on its last life, and out of it.
    void failPanel() {
        store.setInt("tutorial", 1);
        store.setInt(std::string(key::Counter), kLives - 1);
        engine.loadNow("Add");
        run(1.5);
        engine.tap("Wrong");
        run(0.5);
        ASSERT_TRUE(engine.find("Failedpanel")->activeInHierarchy());
    }
    MemoryStore store;
    SimulatedAdService ads;
    EventLog events;
    RecordingAndroid android{events};
    ScriptedRandom random;
    CapturedLog log;
    RecordingAudio audio{events};
    Engine engine;
};

TEST(AdsInTheGame, LiveMeansLiveNoBannerNoVideoAndTheContinueSaysItIsUnavailable) {
    RealGame g(false);
    g.failPanel();
    g.run(5);  // long after a test video would have come ready
    DrawList overlay;
    g.ads.appendOverlay(overlay);
    EXPECT_TRUE(overlay.empty()) << "no banner";
    EXPECT_FALSE(g.engine.find("RewardedAdsButton")->get<Button>()->interactable);
    EXPECT_EQ(g.text("RewardedAdsButton"), "CONTINUE UNAVAILABLE");
    EXPECT_EQ(g.text("continueLoading"), "No videos can play in this version.");
    EXPECT_TRUE(g.engine.find("continueLoading")->activeInHierarchy());
    EXPECT_EQ(accessibleName(*g.engine.find("RewardedAdsButton")), "Continue unavailable");
    // Pressed anyway (a script, a test): no video, and the run stays on its fail panel.
    g.engine.click("RewardedAdsButton");
    g.run(1);
    EXPECT_FALSE(g.ads.videoPlaying());
    EXPECT_TRUE(g.engine.find("Failedpanel")->activeInHierarchy());
}

TEST(AdsInTheGame, ATestBuildOffersItsTestVideoAsBefore) {
    RealGame g(true);
    g.failPanel();
    EXPECT_EQ(g.text("RewardedAdsButton"), "CONTINUE WITH A VIDEO");
    EXPECT_EQ(g.text("continueLoading"), "The video is loading...");
    g.run(2);
    EXPECT_TRUE(g.engine.find("RewardedAdsButton")->get<Button>()->interactable);
    DrawList overlay;
    g.ads.appendOverlay(overlay);
    EXPECT_FALSE(overlay.empty()) << "the test banner";
}

}  // namespace
}  // namespace nb
