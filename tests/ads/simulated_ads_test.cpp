// The simulated ad service on its own: loading, playing, outcomes, listeners, the overlay
// it draws and the taps it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/simulated_ad_service.h"
#include "engine/text_fit.h"

namespace nb {
namespace {

// Feeds the simulated ad service time by hand and checks what comes out: the calls a listener
// gets, kept as lines of text, the drawing commands of the overlay, and whether a tap or the back
// key was taken. Time passes only through tick, so seconds of loading and playing need no real
// waiting. Listener calls queue up until the next tick, so a test that acts and then reads the
// lines must tick in between, with 0 when no time should pass. Reading with take() empties the
// record, so the next check sees only what came after it.
class LineListener final : public AdListener {
public:
    void onAdReady(const std::string& p) override { lines.push_back("ready " + p); }
    void onAdStarted(const std::string& p) override { lines.push_back("started " + p); }
    // A result other than Finished or Skipped is written as "failed".
    void onAdFinished(const std::string& p, ShowResult r) override {
        const char* how = r == ShowResult::Finished ? "watched" : r == ShowResult::Skipped ? "skipped" : "failed";
        lines.push_back("finished " + p + " " + how);
    }
    void onAdError(const std::string& m) override { lines.push_back("error " + m); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    Lifetime lifetime() const { return life; }

    std::vector<std::string> lines;
    // Stands for the listener's lifetime apart from the object itself: resetting it ends the
    // lifetime given to addListener while `lines` can still be read.
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

using Lines = std::vector<std::string>;

// `heard` is declared after `ads`, so both exist when the constructor registers the listener, and
// the listener goes first on destruction.
struct Service {
    explicit Service(SimulatedAdOptions o = {}) : ads(std::move(o)) { ads.addListener(heard, heard.lifetime()); }
    // Ticks of `step` real seconds until `seconds` have passed.
    void run(double seconds, double step = 1.0 / 60) {
        // Rounds up to whole ticks; the 1e-9 keeps a quotient a hair above a whole number from
        // costing one tick more. 1.5 s is 90 ticks, while the 1.5 + 1e-6 used by many tests gives
        // 90.00006 and so 91 ticks, which gets past a deadline that 90 rounded steps might just
        // miss.
        const auto n = static_cast<long>(std::ceil(seconds / step - 1e-9));
        for (long i = 0; i < n; ++i) ads.tick(step);
    }
    // Leaves the service with its videos loaded and the "ready" lines dropped. The 1.5 s is the
    // default readyDelay, so a test that sets a longer one cannot use this.
    void ready() {
        ads.initialize("1234567", true);
        run(1.5);
        heard.take();
    }
    SimulatedAdService ads;
    LineListener heard;
};

Vec2 centre(SimulatedAdService::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// rfind from position 0 can match only at the very start. Error lines are checked by this prefix
// alone, so their wording may change freely.
bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

TEST(SimulatedAds, PlacementsComeReadyAfterTheSetDelay) {
    for (double delay : {0.25, 1.5, 4.0}) {
        SCOPED_TRACE(delay);
        SimulatedAdOptions o;
        o.readyDelay = delay;
        Service s(o);
        s.ads.initialize("1234567", true);
        s.run(delay - 0.1);
        EXPECT_TRUE(s.heard.take().empty());
        EXPECT_FALSE(s.ads.isReady("Continue"));
        // For a delay of 0.25 s the first run makes 9 ticks (0.15 s) and this one 7, so 16 ticks
        // (0.267 s) have passed the deadline.
        s.run(0.1 + 1e-6);
        EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});
        EXPECT_TRUE(s.ads.isReady("Continue"));
    }
}

TEST(SimulatedAds, NothingLoadsBeforeInitialisation) {
    Service s;
    s.run(5);
    EXPECT_FALSE(s.ads.isReady("Continue"));
    s.ads.show("Continue");
    EXPECT_TRUE(s.heard.lines.empty());  // notifications wait for the frame loop
    // A tick of no time still delivers what is queued.
    s.ads.tick(0);
    const Lines heard = s.heard.take();
    // ASSERT rather than EXPECT, since the lines below index into the list and must not run when
    // it is shorter.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(startsWith(heard[0], "error ")) << heard[0];
    EXPECT_EQ(heard[1], "finished Continue failed");
    EXPECT_FALSE(s.ads.blocksInput());
}

TEST(SimulatedAds, InitialisesOnceAndIgnoresLaterRequests) {
    Service s;
    s.ads.initialize("1234567", true);
    s.run(1.0);
    // Both the id and the mode differ from the first request, so the checks below would show
    // either of them being taken over.
    s.ads.initialize("7654321", false);  // a later fail panel asks again
    s.ads.initialize("1234567", true);
    EXPECT_EQ(s.ads.gameId(), "1234567");
    EXPECT_TRUE(s.ads.testMode());
    // 60 ticks before and 31 now make about 1.52 s since the first request. Had a later request
    // restarted the delay, only about 0.52 s of it would be over and no line would come.
    s.run(0.5 + 1e-6);  // the first request's delay, not restarted by the others
    EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});
}

TEST(SimulatedAds, AGameIdThatIsNotSevenDigitsIsRefused) {
    // The last two have seven characters, so checking the length alone would let them through.
    for (const char* bad : {"", "123456", "12345678", "12a4567", " 123456"}) {
        SCOPED_TRACE(bad);
        Service s;
        s.ads.initialize(bad, true);
        s.run(2);
        const Lines heard = s.heard.take();
        // One error and nothing else: the 2 s run is longer than the loading delay, so a refused
        // id that loaded anyway would add a "ready" line.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(startsWith(heard[0], "error ")) << heard[0];
        EXPECT_FALSE(s.ads.initialized());
        // A good request afterwards still starts the service.
        s.ads.initialize("0000001", true);
        s.run(1.5 + 1e-6);
        EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});
    }
}

TEST(SimulatedAds, AVideoWatchedToTheEnd) {
    SimulatedAdOptions o;
    o.videoSeconds = 3;
    Service s(o);
    s.ready();
    s.ads.show("Continue");
    EXPECT_TRUE(s.ads.videoPlaying());
    EXPECT_TRUE(s.ads.blocksInput());
    EXPECT_FALSE(s.ads.isReady("Continue"));  // this video is being used up
    s.ads.tick(0);
    EXPECT_EQ(s.heard.take(), Lines{"started Continue"});
    s.run(2.9);
    // No "ready" either, though 2.9 s is longer than the 1.5 s load: the next video does not load
    // while this one plays.
    EXPECT_TRUE(s.heard.take().empty());
    s.run(0.1 + 1e-6);
    EXPECT_EQ(s.heard.take(), Lines{"finished Continue watched"});
    EXPECT_FALSE(s.ads.videoPlaying());
    EXPECT_FALSE(s.ads.blocksInput());
    // The next video loads with the same delay.
    s.run(1.5 + 1e-6);
    EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});
}

TEST(SimulatedAds, TheSkipControlSkips) {
    Service s;
    s.ready();
    s.ads.show("Continue");
    s.run(1);
    s.heard.take();
    // A tap anywhere else is swallowed and the video plays on.
    EXPECT_TRUE(s.ads.handlePointer({360, 640}));
    // Back is swallowed too but does not end the video; only the skip control does that here.
    EXPECT_TRUE(s.ads.handleBack());
    EXPECT_TRUE(s.ads.videoPlaying());
    EXPECT_TRUE(s.ads.handlePointer(centre(SimulatedAdService::skipRect())));
    EXPECT_FALSE(s.ads.videoPlaying());
    s.ads.tick(0);
    EXPECT_EQ(s.heard.take(), Lines{"finished Continue skipped"});
    s.run(10);
    EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});  // no late "watched" after a skip
}

TEST(SimulatedAds, FailedVideos) {
    {
        SCOPED_TRACE("no video loaded");
        Service s;
        s.ads.initialize("1234567", true);
        // Initialised but with no time passed, so the placement is known and its video is not
        // loaded yet.
        s.ads.show("Continue");
        s.ads.tick(0);
        const Lines heard = s.heard.take();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_TRUE(startsWith(heard[0], "error ")) << heard[0];
        EXPECT_EQ(heard[1], "finished Continue failed");
    }
    {
        SCOPED_TRACE("breaks off while playing");
        Service s;
        s.ready();
        s.ads.failNextVideo();
        s.ads.show("Continue");
        // The default video lasts 5 s, so it breaks off at about 2.5 s. The remaining 0.5 s is
        // shorter than the 1.5 s load, which keeps a "ready" line out of the three expected.
        s.run(3);  // it breaks off half way; the next one is not loaded yet
        const Lines heard = s.heard.take();
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0], "started Continue");
        EXPECT_TRUE(startsWith(heard[1], "error ")) << heard[1];
        EXPECT_EQ(heard[2], "finished Continue failed");
        EXPECT_FALSE(s.ads.videoPlaying());
    }
    {
        SCOPED_TRACE("a second video while one plays");
        SimulatedAdOptions o;
        o.placements = {"Continue", "Bonus"};
        Service s(o);
        s.ready();
        s.heard.take();
        s.ads.show("Continue");
        s.ads.show("Bonus");
        s.ads.tick(0);
        const Lines heard = s.heard.take();
        // The refused request adds two lines after "started Continue"; the playing video adds
        // none.
        ASSERT_EQ(heard.size(), 3u) << ::testing::PrintToString(heard);
        EXPECT_EQ(heard[0], "started Continue");
        EXPECT_EQ(heard[2], "finished Bonus failed");
        EXPECT_EQ(s.ads.playingPlacement(), "Continue");
        EXPECT_TRUE(s.ads.isReady("Bonus"));  // not used up by the refused request
    }
}

TEST(SimulatedAds, APlacementAskedForLaterLoadsToo) {
    Service s;
    s.ready();
    // This question is itself the request: nothing else names "Bonus", and its loading delay runs
    // from here.
    EXPECT_FALSE(s.ads.isReady("Bonus"));
    s.run(1.5 + 1e-6);
    EXPECT_EQ(s.heard.take(), Lines{"ready Bonus"});
    EXPECT_TRUE(s.ads.isReady("Bonus"));
}

TEST(SimulatedAds, ListenersHearNothingOnceTheirLifetimeEnds) {
    Service s;
    LineListener second;
    s.ads.addListener(second, second.lifetime());
    s.ads.addListener(second, second.lifetime());  // twice is still once
    s.ads.initialize("1234567", true);
    s.run(1.5 + 1e-6);
    EXPECT_EQ(second.take(), Lines{"ready Continue"});
    // The object stays alive and can still record, so silence from here on comes from the ended
    // lifetime alone.
    second.life.reset();
    s.ads.show("Continue");
    // Long enough for the 5 s video to end, but short of the 6.5 s at which the next one would be
    // ready.
    s.run(6);
    EXPECT_TRUE(second.take().empty());
    EXPECT_EQ(s.heard.take(), (Lines{"ready Continue", "started Continue", "finished Continue watched"}));
}

TEST(SimulatedAds, ALongStallStillReportsInOrder) {
    Service s;
    s.ready();
    s.ads.show("Continue");
    // One tick far longer than the video gives both lines in order. The time left over does not go
    // towards loading the next video, or a "ready" line would follow.
    s.ads.tick(60);  // the window was dragged, the machine slept
    EXPECT_EQ(s.heard.take(), (Lines{"started Continue", "finished Continue watched"}));
    // Neither a NaN nor a negative step may touch the load under way. If -1 were added, the 1.5 s
    // tick below would end 1 s short; a NaN would spoil the timer for good.
    s.ads.tick(std::nan(""));
    s.ads.tick(-1);
    EXPECT_TRUE(s.heard.take().empty());
    s.ads.tick(1.5);
    EXPECT_EQ(s.heard.take(), Lines{"ready Continue"});
}

// Text commands of the overlay, in order.
Lines texts(const DrawList& list) {
    Lines out;
    for (auto& d : list)
        if (d.kind == DrawCmd::Kind::Text) out.push_back(d.text);
    return out;
}

// The 0.01 of slack on each side absorbs float rounding, so a command drawn exactly on the edge
// counts as inside.
bool inside(const DrawCmd& d, SimulatedAdService::Rect r) {
    return d.x >= r.x - 0.01f && d.y >= r.y - 0.01f && d.x + d.w <= r.x + r.w + 0.01f &&
           d.y + d.h <= r.y + r.h + 0.01f;
}

TEST(SimulatedAdsOverlay, ShownBannersAreLabelledTestPlaceholdersInTheirPlace) {
    const BannerPlacement all[] = {
        BannerPlacement::BottomLeft, BannerPlacement::BottomLeftLarge, BannerPlacement::BottomRight,
        BannerPlacement::BottomRightLarge, BannerPlacement::Smart, BannerPlacement::TopLeft,
        BannerPlacement::TopLeftLarge, BannerPlacement::TopRight, BannerPlacement::TopRightLarge};
    for (BannerPlacement p : all) {
        const std::string name(placementName(p));
        SCOPED_TRACE(name);
        // A new service for each placement, so the overlay holds just the one banner being
        // checked.
        SimulatedAdService ads;
        DrawList list;
        ads.appendOverlay(list);
        EXPECT_TRUE(list.empty());
        ads.showBanner(p);
        EXPECT_TRUE(ads.needsRedraw());
        ads.appendOverlay(list);
        // Appending the overlay clears the redraw flag, and a still banner does not set it again.
        EXPECT_FALSE(ads.needsRedraw());
        ASSERT_FALSE(list.empty());
        const auto r = SimulatedAdService::bannerRect(p);
        for (auto& d : list) EXPECT_TRUE(inside(d, r));
        const Lines t = texts(list);
        EXPECT_NE(std::find(t.begin(), t.end(), "TEST"), t.end());
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](auto& s) { return s.find(name) != std::string::npos; }));
        // Bottom placements stay in the band the game keeps free; top ones at the very top.
        if (name.rfind("top", 0) == 0)
            EXPECT_LE(r.y + r.h, 100);
        else
            EXPECT_GE(r.y, 1180);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 720);
        EXPECT_LE(r.y + r.h, 1280);
        // A tap on it goes nowhere in the game.
        EXPECT_TRUE(ads.handlePointer(centre(r)));
        // Only the banner's own area takes taps; false leaves the tap to the game.
        EXPECT_FALSE(ads.handlePointer({360, 640}));
        ads.hideBanner(p);
        list.clear();
        ads.appendOverlay(list);
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(ads.handlePointer(centre(r)));
    }
}

TEST(SimulatedAdsOverlay, LiveModeShowsNothingBecauseThereIsNoNetwork) {
    SimulatedAdOptions o;
    o.testMode = false;
    Service s(o);
    s.ads.showBanner(BannerPlacement::Smart);
    s.ads.showInterstitial();
    DrawList list;
    s.ads.appendOverlay(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(s.ads.blocksInput());
    EXPECT_FALSE(s.ads.handlePointer(centre(SimulatedAdService::bannerRect(BannerPlacement::Smart))));
    s.ads.initialize("1234567", false);
    s.run(10);
    EXPECT_FALSE(s.ads.isReady("Continue"));
    const Lines heard = s.heard.take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(startsWith(heard[0], "error ")) << heard[0];
}

TEST(SimulatedAdsOverlay, ALiveBuildStaysLiveWhenTheGameAsksForTestMode) {
    // The continue button always initialises with test mode on; a live build must still show
    // no placeholder, load nothing and play nothing.
    SimulatedAdOptions o;
    o.testMode = false;
    Service s(o);
    EXPECT_FALSE(s.ads.offersVideos());
    s.ads.initialize("1234567", true);
    // The request is accepted, but the option the service was built with outranks the test mode
    // passed to initialize.
    EXPECT_TRUE(s.ads.initialized());
    EXPECT_FALSE(s.ads.testMode());
    EXPECT_FALSE(s.ads.offersVideos());
    s.ads.showBanner(BannerPlacement::Smart);
    s.ads.showBanner(BannerPlacement::TopRightLarge);
    s.run(10);
    EXPECT_FALSE(s.ads.isReady("Continue"));
    s.ads.show("Continue");
    s.run(0.1);
    EXPECT_FALSE(s.ads.videoPlaying());
    DrawList list;
    s.ads.appendOverlay(list);
    EXPECT_TRUE(list.empty()) << "nothing pretends to be an ad";
    const Lines heard = s.heard.take();
    // Searched for rather than compared whole, because error lines are in the record as well.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "finished Continue failed"), heard.end());
    // A test build still tests, and offers its test videos.
    Service test;
    test.ready();
    EXPECT_TRUE(test.ads.testMode());
    EXPECT_TRUE(test.ads.offersVideos());
    EXPECT_TRUE(test.ads.isReady("Continue"));
}

TEST(SimulatedAdsOverlay, TestBannersKeepToTheirPlacesAndTheirNamesToOneLine) {
    Service s;
    s.ready();
    const BannerPlacement tops[] = {BannerPlacement::TopLeft, BannerPlacement::TopRightLarge};
    for (BannerPlacement p : tops) s.ads.showBanner(p);
    DrawList list;
    s.ads.appendOverlay(list);
    const auto left = SimulatedAdService::bannerRect(BannerPlacement::TopLeft);
    const auto right = SimulatedAdService::bannerRect(BannerPlacement::TopRightLarge);
    EXPECT_LE(left.x + left.w, right.x) << "the left and right placements do not overlap";
    int names = 0;
    for (const DrawCmd& c : list) {
        if (c.kind != DrawCmd::Kind::Text || c.text.rfind("Test ad:", 0) != 0) continue;
        ++names;
        EXPECT_TRUE(c.oneLine) << c.text;
        // The width in ems times the font size gives the drawn width, which must not exceed the
        // width of the text's own box.
        EXPECT_LE(c.fontSize * textWidthEm(c.text, c.bold), c.w) << c.text << " fits its banner";
    }
    // Without this count the loop would pass with no label found at all.
    EXPECT_EQ(names, 2);
}

TEST(SimulatedAdsOverlay, TheTestVideoCoversTheScreenAndCountsDown) {
    Service s;
    s.ready();
    s.ads.show("Continue");
    s.ads.tick(0);
    DrawList list;
    s.ads.appendOverlay(list);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].kind, DrawCmd::Kind::Rect);
    EXPECT_EQ(list[0].w, 720);
    EXPECT_EQ(list[0].h, 1280);
    EXPECT_FLOAT_EQ(list[0].color.a, 1) << "opaque: nothing of the game shows through";
    Lines t = texts(list);
    for (const char* want : {"TEST", "Test video", "Reward in 5 s", "Skip  >>"})
        EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << want;
    // Still true right after appendOverlay, unlike with a banner.
    EXPECT_TRUE(s.ads.needsRedraw());  // the countdown moves
    EXPECT_EQ(s.ads.wakeIn(), 0.0);
    // 3.8 s are left of 5, shown as 4: a part of a second is rounded up, not cut off to 3.
    s.run(1.2);
    list.clear();
    s.ads.appendOverlay(list);
    t = texts(list);
    EXPECT_NE(std::find(t.begin(), t.end(), "Reward in 4 s"), t.end());
    // The skip control is drawn where it is hit.
    const auto skip = SimulatedAdService::skipRect();
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const DrawCmd& d) {
        return d.kind == DrawCmd::Kind::Text && d.text == "Skip  >>" && inside(d, skip);
    }));
}

TEST(SimulatedAdsOverlay, TheInterstitialClosesByItsControlOrBack) {
    // Never initialised: the interstitial needs neither that nor a loading delay.
    SimulatedAdService ads;
    ads.showInterstitial();
    EXPECT_TRUE(ads.blocksInput());
    DrawList list;
    ads.appendOverlay(list);
    const Lines t = texts(list);
    EXPECT_NE(std::find(t.begin(), t.end(), "Test interstitial"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Close  X"), t.end());
    EXPECT_TRUE(ads.handlePointer({360, 640}));
    EXPECT_TRUE(ads.interstitialShowing());
    EXPECT_TRUE(ads.handlePointer(centre(SimulatedAdService::closeRect())));
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_FALSE(ads.handlePointer({360, 640}));
    ads.showInterstitial();
    // Back closes the interstitial, where it leaves a video playing. With nothing open the second
    // back below returns false, and so is left to the game.
    EXPECT_TRUE(ads.handleBack());
    EXPECT_FALSE(ads.blocksInput());
    EXPECT_FALSE(ads.handleBack());
}

TEST(SimulatedAdsOverlay, WakesOnlyWhenSomethingIsDue) {
    Service s;
    // No value means nothing is scheduled; a number is the seconds until the next thing due.
    EXPECT_EQ(s.ads.wakeIn(), std::nullopt);
    s.ads.initialize("1234567", true);
    ASSERT_TRUE(s.ads.wakeIn().has_value());
    EXPECT_NEAR(*s.ads.wakeIn(), 1.5, 1e-9);
    s.run(1.0);
    // A wider tolerance than above, for the rounding summed over 60 ticks.
    EXPECT_NEAR(*s.ads.wakeIn(), 0.5, 1e-6);
    s.run(0.5 + 1e-6);
    EXPECT_EQ(s.ads.wakeIn(), std::nullopt);
    DrawList list;
    s.ads.appendOverlay(list);
    EXPECT_FALSE(s.ads.needsRedraw());
}

}  // namespace
}  // namespace nb
