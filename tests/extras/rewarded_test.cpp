// The continue button on a small fail-panel rig, with the recording ad service: the test
// plays the ad service's part (ready, finished, error notifications).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/extras/rewarded_ads_button.h"
#include "game/state/modes.h"
#include "harness/harness.h"

namespace nb {
namespace {

// Builds a small scene with a closed fail panel and its continue button, then sends the ad
// service's notifications by hand. The tag set in Rig decides which scene a watched video leads
// to; the placement decides which video is asked for and whose readiness enables the button.
// Fixture loads the scene, and open() must come before any notification, because the button starts
// listening only once its panel is open. Results are read from the recorded requests, the store,
// the pending load and the scene that is current after a frame.
struct Rig {
    std::string tag = "WatchAd";
    std::string placement;  // empty: the class default
};

// "Rig": a fail panel, closed, holding the continue button; "Open" opens it. The mode
// scenes are stand-ins that only say which scene they are.
SceneRegistry rigScenes(std::shared_ptr<Rig> rig) {
    SceneRegistry r;
    // The builder keeps its own share of the rig, since it runs at each load of the scene, long
    // after this function has returned.
    r.add("Rig", [rig](SceneBuilder& b) {
        GameObject& panel = b.object("Failedpanel");
        // Closed while the scene is being built, so the button inside does not start until a test
        // opens the panel.
        panel.setActive(false);
        GameObject& button = b.object("RewardedAdsButton", &panel);
        button.setTag(rig->tag);
        button.add<Button>();
        auto& ads = button.add<RewardedAdsButton>();
        // Set during building, before the button starts and asks whether its placement is ready.
        if (!rig->placement.empty()) ads.myPlacementId = rig->placement;
    });
    auto standIn = [](SceneBuilder& b) { b.object("StandIn"); };
    // Every scene a continue could lead to is registered, so a load completes and the tests can
    // read the new scene's name.
    for (const auto& m : kPlayModes) r.add(std::string(m.scene), standIn);
    r.add(std::string(scene::GamePlay), standIn);
    r.add(std::string(scene::MainMenu), standIn);
    return r;
}

struct Fixture {
    explicit Fixture(Rig r = {}) : rig(std::make_shared<Rig>(std::move(r))), scenes(rigScenes(rig)), h(scenes) {
        h.load("Rig");
        h.frame();
    }
    // Opens the fail panel; the button starts in the next frame.
    void open() {
        h.object("Failedpanel").setActive(true);
        h.frame();
    }
    // Looked up anew at each call, because reloading the scene replaces the object.
    Button& button() { return *h.object("RewardedAdsButton").get<Button>(); }
    RewardedAdsButton* behaviour() { return h.object("RewardedAdsButton").get<RewardedAdsButton>(); }
    // What the next frame's end loads, if anything.
    std::string loads() { return h.engine().pendingLoad().value_or(""); }

    // The order matters: members are initialised as declared, the scenes are built from the rig
    // and the harness from the scenes.
    std::shared_ptr<Rig> rig;
    SceneRegistry scenes;
    Harness h;
};

TEST(RewardedStart, AsksReadinessBindsListensAndInitialisesInThatOrder) {
    Fixture f;
    // Drops whatever loading the scene recorded, so that only the requests made by opening the
    // panel are compared.
    f.h.events().take();
    f.open();
    EXPECT_EQ(f.h.events().take(), (std::vector<std::string>{"ad isready \"Continue\"", "ad listener",
                                                              "ad init \"1234567\" test"}));
    EXPECT_FALSE(f.button().interactable);
    // The button has bound its own click handler, exactly once; the rig's scene binds none.
    EXPECT_EQ(f.button().onClick.size(), 1u);
}

TEST(RewardedStart, UsesTheConfiguredGameIdAndTheScenesPlacement) {
    // Put together by hand because the game id has to be in the options before the harness exists,
    // and Fixture passes none.
    auto rig = std::make_shared<Rig>(Rig{"WatchAd", "Bonus"});
    SceneRegistry scenes = rigScenes(rig);
    HarnessOptions options;
    options.config.adGameId = "7654321";
    Harness h(scenes, options);
    h.ads().setReady("Bonus");
    h.load("Rig");
    h.frame();
    h.object("Failedpanel").setActive(true);
    h.frame();
    EXPECT_EQ(h.events().take(), (std::vector<std::string>{"ad isready \"Bonus\"", "ad listener",
                                                           "ad init \"7654321\" test"}));
    EXPECT_TRUE(h.object("RewardedAdsButton").get<Button>()->interactable);
}

TEST(RewardedStart, ReadyBeforeTheButtonStartsMakesItInteractable) {
    Fixture f;
    // Nothing is listening yet, so the button can learn of this only by asking when it starts.
    f.h.ads().setReady("Continue");
    f.open();
    EXPECT_TRUE(f.button().interactable);
}

TEST(RewardedReady, OnlyItsOwnPlacementEnablesTheButton) {
    struct Case {
        const char* placement;  // of the button; empty: default
        std::vector<const char*> readies;
        bool interactable;
    };
    const Case cases[] = {
        {"", {"Other"}, false},
        {"", {"continue"}, false},  // exact, case-sensitive
        {"", {"Other", "Continue"}, true},
        {"", {"Continue", "Other"}, true},  // nothing sets it back
        {"Bonus", {"Continue"}, false},
        {"Bonus", {"Bonus"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " <- " + c.readies.front());
        Fixture f(Rig{"WatchAd", c.placement});
        f.open();
        // All notifications arrive before the check, so the row with Continue first and Other
        // second shows that a foreign placement does not disable the button again.
        for (const char* p : c.readies) f.h.ads().notifyReady(p);
        EXPECT_EQ(f.button().interactable, c.interactable);
    }
}

TEST(RewardedShow, EachPressAsksForOneVideoOfItsPlacement) {
    Fixture f(Rig{"WatchAd2X", "Bonus"});
    f.open();
    f.h.ads().notifyReady("Bonus");
    // Clears the requests made at the start, leaving only those of the two presses.
    f.h.events().take();
    for (int i = 0; i < 2; ++i) {
        f.h.engine().click("RewardedAdsButton");
        f.h.frame();
    }
    EXPECT_EQ(f.h.events().take(), (std::vector<std::string>{"ad rewarded \"Bonus\"", "ad rewarded \"Bonus\""}));
    EXPECT_TRUE(f.button().interactable);  // showing does not disable it
    EXPECT_EQ(f.h.engine().timeScale(), 1.0f);  // nor pause the game
    EXPECT_FALSE(f.behaviour()->hasHandler("ShowRewardedVideo"));  // scenes cannot bind it twice
}

// The tag must match exactly: a different case, a trailing space or an extra character loads
// nothing.
TEST(RewardedContinue, EveryTagLoadsItsModeAndOthersNothing) {
    struct Case {
        const char* tag;
        const char* scene;  // empty: nothing loads
    };
    const Case cases[] = {
        {"WatchAd", "Add"},
        {"WatchAd2X", "DoubleIT"},
        {"WatchAd3X", "TrippleIT"},
        {"WatchAdInverse", "InverseIT"},
        {"WatchAdNextNumber", "NextNumber"},
        {"WatchAdAvarage", "Avarage"},
        {"Untagged", ""},
        {"watchad", ""},
        {"WatchAd ", ""},
        {"WatchAd4", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Fixture f(Rig{c.tag, ""});
        f.h.store().setInt("Counter", 3);
        f.open();
        // Sent without a press before it; the report of a finished video is enough to continue.
        f.h.ads().notifyFinished("Continue", ShowResult::Finished);
        // The load is only pending at this point and takes place during the next frame.
        EXPECT_EQ(f.loads(), c.scene);
        f.h.frame();
        EXPECT_EQ(f.h.engine().sceneName(), *c.scene ? c.scene : "Rig");
        // The counter is cleared only by a continue that happens.
        EXPECT_EQ(f.h.store().hasKey("Counter"), !*c.scene);
    }
}

TEST(RewardedContinue, ClearsTheCounterOnlyAtThreeOrMore) {
    struct Case {
        std::int32_t counter;
        bool kept;
    };
    // 2 and 3 lie on either side of the limit, 0 and 5 further out. The mode is loaded in all four
    // cases; only the fate of the counter differs.
    for (const auto& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{5, false}}) {
        SCOPED_TRACE(c.counter);
        Fixture f(Rig{"WatchAd3X", ""});
        f.h.store().setInt("Counter", c.counter);
        f.open();
        f.h.ads().notifyFinished("Continue", ShowResult::Finished);
        f.h.frame();
        EXPECT_EQ(f.h.engine().sceneName(), "TrippleIT");
        EXPECT_EQ(f.h.store().hasKey("Counter"), c.kept);
        if (c.kept) EXPECT_EQ(f.h.store().getInt("Counter", -1), c.counter);
        else EXPECT_EQ(f.h.store().getInt("Counter", -1), -1);  // deleted, not only zeroed
    }
}

TEST(RewardedContinue, NoCounterStoredStillContinues) {
    // With no counter in the store the continue must still load the mode, and must not create the
    // key.
    Fixture f;
    f.open();
    f.h.ads().notifyFinished("Continue", ShowResult::Finished);
    f.h.frame();
    EXPECT_EQ(f.h.engine().sceneName(), "Add");
    EXPECT_FALSE(f.h.store().hasKey("Counter"));
}

TEST(RewardedContinue, KeepsTheRunningAndBestScores) {
    Fixture f(Rig{"WatchAdAvarage", ""});
    f.h.store().setInt("Counter", 3);
    f.h.store().setInt("Score5", 42);
    f.h.store().setInt("highscore5", 57);
    f.h.store().setInt("Score", 11);
    f.open();
    f.h.ads().notifyFinished("Continue", ShowResult::Finished);
    f.h.frame();
    EXPECT_EQ(f.h.engine().sceneName(), "Avarage");
    // Compares the whole store, so it also proves that the continue added nothing and that the
    // counter is the only key that went.
    EXPECT_EQ(f.h.store().values(), (std::map<std::string, std::int32_t, std::less<>>{
                                        {"Score5", 42}, {"highscore5", 57}, {"Score", 11}}));
}

TEST(RewardedContinue, AWatchedVideoOfAnotherPlacementContinuesToo) {
    Fixture f(Rig{"WatchAdNextNumber", ""});
    f.h.store().setInt("Counter", 4);
    f.open();
    // A finished report is not filtered by placement, unlike a ready one, which must name the
    // button's own.
    f.h.ads().notifyFinished("SomethingElse", ShowResult::Finished);
    f.h.frame();
    EXPECT_EQ(f.h.engine().sceneName(), "NextNumber");
    EXPECT_FALSE(f.h.store().hasKey("Counter"));
}

TEST(RewardedContinue, SkippedFailedStartedAndErrorsChangeNothing) {
    struct Case {
        const char* name;
        // Each row carries its own way of reporting, because an error arrives through a different
        // call from a finished result.
        std::function<void(RecordingAds&)> report;
    };
    const Case cases[] = {
        {"skipped", [](RecordingAds& a) { a.notifyFinished("Continue", ShowResult::Skipped); }},
        {"failed", [](RecordingAds& a) { a.notifyFinished("Continue", ShowResult::Failed); }},
        {"error", [](RecordingAds& a) { a.notifyError("no fill"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Rig{"WatchAdInverse", ""});
        f.h.store().setInt("Counter", 3);
        f.h.store().setInt("Score3", 20);
        f.open();
        f.h.ads().notifyReady("Continue");
        // Taken after the ready notification, so any difference later comes from the report alone.
        const auto before = f.h.store().values();
        c.report(f.h.ads());
        EXPECT_EQ(f.loads(), "");
        // Half a second is played so that a load or a store change made with a delay would show as
        // well.
        f.h.run(0.5);
        EXPECT_EQ(f.h.engine().sceneName(), "Rig");
        EXPECT_EQ(f.h.store().values(), before);
        EXPECT_TRUE(f.h.engine().find("Failedpanel")->activeInHierarchy());
        EXPECT_TRUE(f.button().interactable);  // the player may try again
        // And a later watched video still continues.
        f.h.ads().notifyFinished("Continue", ShowResult::Finished);
        f.h.frame();
        EXPECT_EQ(f.h.engine().sceneName(), "InverseIT");
    }
}

TEST(RewardedLifetime, ADestroyedButtonHearsNothing) {
    // Removed on its own ...
    {
        Fixture f;
        f.h.store().setInt("Counter", 3);
        f.open();
        GameObject& o = f.h.object("RewardedAdsButton");
        // Takes away only the behaviour; the object and its Button stay, so the checks below can
        // still read them.
        o.remove(*o.get<RewardedAdsButton>());
        // The behaviour must have left the listener list as it went; a notification sent to it
        // afterwards would reach a destroyed object.
        EXPECT_EQ(f.h.ads().liveListeners(), 0u);
        f.h.ads().notifyReady("Continue");
        f.h.ads().notifyFinished("Continue", ShowResult::Finished);
        EXPECT_EQ(f.loads(), "");
        EXPECT_FALSE(f.button().interactable);
        EXPECT_EQ(f.h.store().getInt("Counter"), 3);
    }
    // ... and with its scene.
    {
        Fixture f(Rig{"WatchAd2X", ""});
        f.open();
        // Here the whole scene goes, and the button with it, once the frame has run.
        f.h.load("MainMenu");
        f.h.frame();
        EXPECT_EQ(f.h.ads().liveListeners(), 0u);
        // Stored only after the button is gone, so a 3 still there at the end shows that nobody
        // acted on the report.
        f.h.store().setInt("Counter", 3);
        f.h.ads().notifyFinished("Continue", ShowResult::Finished);
        EXPECT_EQ(f.loads(), "");
        EXPECT_EQ(f.h.store().getInt("Counter"), 3);
    }
}

TEST(RewardedLifetime, OnlyTheCurrentPanelsButtonListens) {
    Fixture f(Rig{"WatchAd", ""});
    // Each round opens the panel and then reloads the scene. If old buttons stayed on the list,
    // the count would climb from 1 to 4 over the rounds.
    for (int i = 0; i < 4; ++i) {
        f.open();
        EXPECT_EQ(f.h.ads().liveListeners(), 1u);
        f.h.load("Rig");
        f.h.frame();
    }
    auto events = f.h.events().take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad init \"1234567\" test"), 4);  // asked every time
    // A fifth button, after four that are gone; its report must still lead to the one expected
    // scene.
    f.open();
    f.h.store().setInt("Counter", 3);
    f.h.ads().notifyFinished("Continue", ShowResult::Finished);
    EXPECT_EQ(f.loads(), "Add");
}

TEST(RewardedLifetime, AClosedPanelsButtonHasNotStartedAndDoesNotListen) {
    Fixture f;
    // Time passes with the panel closed. The button exists in the scene but has not started, so
    // the report below finds no listener and no load follows.
    f.h.run(0.5);
    EXPECT_EQ(f.h.ads().liveListeners(), 0u);
    f.h.store().setInt("Counter", 3);
    f.h.ads().notifyFinished("Continue", ShowResult::Finished);
    EXPECT_EQ(f.loads(), "");
}

}  // namespace
}  // namespace nb
