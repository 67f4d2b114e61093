#include "backends/web/web_game.h"

#include <gtest/gtest.h>

#include "scenes/registry.h"
#include "tests/web/web_fixture.h"

namespace nb::web {
namespace {

using backend::referenceRect;
using test::Game;

TEST(WebGameInput, ATapRunsItsFrameInsideThePointerEvent) {
    Game g("Quiz", test::testScenes());
    const std::uint64_t frames = g.game->framesRun();
    g.tapRef({540, 800});
    EXPECT_EQ(g.game->framesRun(), frames + 1);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"right"});
}

TEST(WebGameInput, PointerPositionsGoThroughTheLetterbox) {
    Game g("Quiz", test::testScenes());
    // A landscape window: the stage is 405 CSS px wide, centred, with bars of 437.5 px.
    g.game->resize(1280, 720, 2);
    const Viewport& v = g.game->viewport();
    auto tapCss = [&](Vec2 c) {
        g.game->pointerDown(1, c.x, c.y);
        g.game->pointerUp(1, c.x, c.y, g.now += 16);
    };
    tapCss(v.refToCss({180, 300}));
    tapCss(v.refToCss({540 + 110, 800 + 70}));  // inside the corner of "Right"
    tapCss({100, 360});                          // in the left bar
    EXPECT_EQ(g.probe().calls, (std::vector<std::string>{"a", "right"}));
}

// The page's pointer events, one after another: a tap needs the press and the release on one
// target; the game acts in the frame run inside the release's event.
TEST(WebGameInput, PointerSequencesTapOnlyWhatBothThePressAndTheReleaseLandOn) {
    struct Step {
        enum { Down, Move, Up, Cancel, Hide, Show } what;
        Vec2 ref{};
        int pointer = 1;
    };
    const Vec2 a{180, 300}, b{540, 305}, right{540, 800}, wrong{180, 800}, bar{-100, 300};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    } cases[] = {
        {"a tap", {{Step::Down, a}, {Step::Up, a}}, {"a"}},
        {"a swipe from one button to the next", {{Step::Down, a}, {Step::Move, b}, {Step::Up, b}}, {}},
        {"slid off and back", {{Step::Down, a}, {Step::Move, b}, {Step::Move, a}, {Step::Up, a}}, {}},
        {"the wrong answer slid onto the right one", {{Step::Down, wrong}, {Step::Move, right}, {Step::Up, right}},
         {}},
        {"a release with no press", {{Step::Up, right}}, {}},
        {"a second pointer while one is down",
         {{Step::Down, a, 1}, {Step::Down, b, 2}, {Step::Up, b, 2}, {Step::Up, a, 1}}, {"a"}},
        {"cancelled by the browser", {{Step::Down, right}, {Step::Cancel, {}}, {Step::Up, right}}, {}},
        {"the page hidden in between", {{Step::Down, right}, {Step::Hide}, {Step::Show}, {Step::Up, right}},
         {"pause", "resume"}},
        {"a press in the letterbox slid onto a button", {{Step::Down, bar}, {Step::Move, a}, {Step::Up, a}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g("Quiz", test::testScenes());
        g.game->resize(450, 800, 1);
        for (const Step& s : c.steps) {
            const Vec2 p = Game::css(s.ref);
            g.now += 16;
            switch (s.what) {
                case Step::Down: g.game->pointerDown(s.pointer, p.x, p.y); break;
                case Step::Move: g.game->pointerMove(s.pointer, p.x, p.y); break;
                case Step::Up: {
                    const std::uint64_t frames = g.game->framesRun();
                    g.page.inEvent = true;
                    g.game->pointerUp(s.pointer, p.x, p.y, g.now);
                    g.page.inEvent = false;
                    EXPECT_LE(g.game->framesRun(), frames + 1);
                    break;
                }
                case Step::Cancel: g.game->pointerCancel(s.pointer); break;
                case Step::Hide: g.game->visibility(true, g.now); break;
                case Step::Show: g.game->visibility(false, g.now); break;
            }
            g.frames(1);
        }
        EXPECT_EQ(g.probe().calls, c.calls);
    }
}

TEST(WebGameInput, TheReleaseActsInsideItsOwnEvent) {
    Game g("Quiz", test::testScenes());
    const Vec2 p = Game::css({540, 800});
    g.game->pointerDown(1, p.x, p.y);
    g.frames(3);
    EXPECT_TRUE(g.probe().calls.empty()) << "nothing at the press";
    const std::uint64_t frames = g.game->framesRun();
    g.game->pointerUp(1, p.x, p.y, g.now += 16);
    EXPECT_EQ(g.game->framesRun(), frames + 1);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"right"});
}

TEST(WebGameInput, TheMouseHoversAndAFingerDoesNot) {
    Game g("Quiz", test::testScenes());
    Engine& e = g.game->engine();
    const Vec2 p = Game::css({180, 300});
    g.game->pointerMove(1, p.x, p.y);
    g.frames(1);
    EXPECT_EQ(e.hoveredObject(), e.find("A"));
    g.game->pointerLeave(1);
    g.frames(1);
    EXPECT_EQ(e.hoveredObject(), nullptr);
    // A finger: press, release, then the page says it left.
    g.game->pointerDown(2, p.x, p.y);
    g.frames(1);
    EXPECT_EQ(e.pressedObject(), e.find("A"));
    g.game->pointerUp(2, p.x, p.y, g.now += 16);
    g.game->pointerLeave(2);
    g.frames(1);
    EXPECT_EQ(e.hoveredObject(), nullptr);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"a"});
}

// The game's own scenes in the page: Escape and P pause and resume a question; Back leaves it
// for the menu through the pause card's Home; the page is told of every scene it shows.
TEST(WebGameKeys, EscapeAndPPauseAndBackGoesHome) {
    SceneRegistry scenes;
    registerGameScenes(scenes);
    Game g("MainMenu", scenes);
    g.store.setInt("tutorial", 1);
    g.store.setInt("Score", 3);
    g.tapRef(referenceRect(g.game->engine(), *g.game->engine().find("onPlay")).center());
    g.frames(90);
    ASSERT_EQ(g.game->engine().sceneName(), "Add");
    auto paused = [&] { return g.game->engine().find("pausePanel")->activeInHierarchy(); };
    EXPECT_TRUE(g.key(Key::Pause));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(g.key(Key::Escape));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(g.key(Key::Escape));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(g.key(Key::Pause));
    EXPECT_FALSE(paused());

    g.game->back(g.now += 16);
    g.frames(2);
    EXPECT_EQ(g.game->engine().sceneName(), "MainMenu");
    EXPECT_EQ(g.store.getInt("Score"), 3) << "the run is kept";
    EXPECT_EQ(g.page.scenesShown, (std::vector<std::string>{"MainMenu (menu)", "Add", "MainMenu (menu)"}));
    EXPECT_FALSE(g.key(Key::Pause)) << "the menu has nothing to pause";
}

TEST(WebGameKeys, BackInASceneWithNoWayHomeKeepsThePagesEntry) {
    Game g("Quiz", test::testScenes());
    g.page.scenesShown.clear();
    g.game->back(g.now += 16);
    EXPECT_EQ(g.page.scenesShown, std::vector<std::string>{"Quiz"});
    EXPECT_EQ(g.game->engine().sceneName(), "Quiz");
}

TEST(WebGameInput, ResizingSizesTheCanvasAndRedrawsAtOnce) {
    Game g("Quiz", test::testScenes());
    const int presents = g.page.fake.presents;
    g.game->resize(390, 844, 3);
    ASSERT_FALSE(g.page.resized.empty());
    EXPECT_EQ(g.page.resized.back().pixelW, 1170);
    EXPECT_EQ(g.page.fake.presents, presents + 1);
    EXPECT_EQ(g.game->engine().screenWidth(), 1170);
    g.game->resize(390, 844, 3);  // the same size again: nothing to do
    EXPECT_EQ(g.page.fake.presents, presents + 1);
}

// The page sizes the canvas before the game starts. The first picture on the canvas is the
// first scene's, not a blank one painted on the way (on a slow phone that costs a whole paint).
TEST(WebGameLoop, TheFirstPictureOnTheCanvasIsTheFirstScene) {
    test::FakePage page;
    MemoryStore store;
    ScriptedRandom random;
    WebGameOptions o;
    o.config = test::testConfig();
    WebGame game(test::testScenes(), page, store, random, o);
    game.resize(390, 844, 3);
    EXPECT_EQ(page.fake.presents, 0);
    EXPECT_TRUE(page.fake.bands.empty());
    ASSERT_TRUE(game.start("Quiz", 0));
    EXPECT_EQ(page.fake.presents, 1);
    EXPECT_EQ(page.fake.bands.size(), 20u);  // the whole 1170 x 2532 canvas, in 128-pixel bands
    EXPECT_FALSE(game.presented().empty());

    // With no such scene, the canvas still gets the page's colour under the notice.
    test::FakePage lost;
    WebGame none(test::testScenes(), lost, store, random, o);
    none.resize(390, 844, 3);
    EXPECT_FALSE(none.start("No such scene", 0));
    EXPECT_EQ(lost.fake.presents, 1);
}

TEST(WebGameLoop, AnUnchangedPictureIsNotDrawnAgain) {
    Game g("Buttons", test::testScenes());
    g.frames(3);
    const int presents = g.page.fake.presents;
    g.frames(30);
    EXPECT_EQ(g.page.fake.presents, presents);
    g.game->engine().find("A")->setPosition({200, 300, 0});
    g.frames(1);
    EXPECT_EQ(g.page.fake.presents, presents + 1);
    g.game->repaint();  // the fonts came in
    EXPECT_EQ(g.page.fake.presents, presents + 2);
}

TEST(WebGameLoop, AHiddenPageIsPausedAndItsTimeIsNotGameTime) {
    Game g("Quiz", test::testScenes());
    g.frames(10);
    const double before = g.game->engine().gameTime();
    g.game->visibility(true, g.now += 16);
    EXPECT_TRUE(g.game->paused());
    const std::uint64_t frames = g.game->framesRun();
    g.frames(5);  // a late animation frame after hiding does nothing
    g.tapRef({540, 800});
    EXPECT_EQ(g.game->framesRun(), frames);
    g.now += 60'000;  // a minute away
    g.game->visibility(false, g.now);
    g.frames(1);
    EXPECT_FALSE(g.game->paused());
    EXPECT_LT(g.game->engine().gameTime() - before, 0.1);
    EXPECT_EQ(g.probe().calls, (std::vector<std::string>{"pause", "resume"}));
}

// The page runs frames only when the game asks: an idle scene asks for none, input asks for
// the frame that shows it, and a scheduled call is woken for at its time.
TEST(WebGameLoop, AnIdleSceneAsksForNoFrameUntilInputComes) {
    Game g("Buttons", test::testScenes());
    const backend::FrameDemand onInput{false, std::nullopt};
    EXPECT_LE(g.framesAsAsked(1000), 3) << "the first frames show the scene, then nothing moves";
    ASSERT_TRUE(g.page.want.has_value());
    EXPECT_EQ(*g.page.want, onInput);
    const std::uint64_t frames = g.game->framesRun();
    EXPECT_EQ(g.framesAsAsked(5000), 0);
    EXPECT_EQ(g.game->framesRun(), frames);

    // A press shows (the button's pressed tint) at the next animation frame.
    const Vec2 a = Game::css({180, 300});
    g.game->pointerDown(1, a.x, a.y);
    EXPECT_TRUE(g.page.want->everyFrame);
    const int presents = g.page.fake.presents;
    EXPECT_GE(g.framesAsAsked(1000), 1);
    EXPECT_EQ(g.page.fake.presents, presents + 1);
    EXPECT_EQ(*g.page.want, onInput);
    g.game->pointerUp(1, a.x, a.y, g.now += 16);
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"a"});
}

TEST(WebGameLoop, AScheduledCallIsWokenForAtItsTimeNotEveryFrame) {
    Game g("Later", test::testScenes());
    const double started = g.now;
    auto label = [&] { return g.game->engine().find("label")->get<Text>()->text; };
    const int frames = g.framesAsAsked(2000, [&] { return label() == "after"; });
    EXPECT_EQ(label(), "after");
    EXPECT_GE(g.now - started, 500.0);
    EXPECT_LE(g.now - started, 505.0) << "on time, to the page timer's millisecond";
    EXPECT_LE(frames, 5) << "a few timer frames, not 30 animation frames";
    // The changed label is drawn at once, and then nothing more is wanted.
    EXPECT_EQ(g.game->presented().back().text, "after");
    g.framesAsAsked(100);
    EXPECT_EQ(*g.page.want, (backend::FrameDemand{false, std::nullopt}));
    EXPECT_EQ(label(), "after");
}

TEST(WebGameLoop, AHiddenPageAsksForNothingAndAShownOneRunsAFrameAtOnce) {
    Game g("Later", test::testScenes());
    g.game->visibility(true, g.now += 16);
    const int wants = g.page.wants;
    g.frames(3);  // late frames the page had asked for
    g.game->wake();
    EXPECT_EQ(g.page.wants, wants);
    const std::uint64_t frames = g.game->framesRun();
    g.game->visibility(false, g.now += 60'000);
    EXPECT_EQ(g.game->framesRun(), frames + 1);
    EXPECT_GT(g.page.wants, wants);
    // The minute away was no game time: the call still waits for its half second.
    EXPECT_EQ(g.game->engine().find("label")->get<Text>()->text, "before");
    EXPECT_TRUE(g.page.want->wakeIn.has_value());
}

TEST(WebGameLoop, SoundsGoToThePage) {
    Game g("Quiz", test::testScenes());
    g.probe().call("Sound");
    EXPECT_EQ(g.page.sounds, std::vector<std::string>{"tap"});
}

TEST(WebGameShare, WebShareIsCalledWithinTheClickWithTheInvitationAndLink) {
    Game g("Share", test::testScenes());
    g.page.webShare = true;
    g.tapRef({360, 640});
    ASSERT_EQ(g.page.shares.size(), 1u);
    EXPECT_TRUE(g.page.sharedDuring);
    const ShareRequest& r = g.page.shares[0];
    EXPECT_EQ(r.subject, socioshare::kSubject);
    EXPECT_EQ(r.title, "TITLE");
    EXPECT_EQ(r.text, "https://example.org/numblaze");
    EXPECT_EQ(r.chooserTitle, "Share Via");
    EXPECT_FALSE(g.game->sheet().isOpen());
}

TEST(WebGameShare, KeyboardShareIsWithinTheKeyEventToo) {
    Game g("Share", test::testScenes());
    g.page.webShare = true;
    g.key(Key::Tab);
    g.key(Key::Enter);
    ASSERT_EQ(g.page.shares.size(), 1u);
    EXPECT_TRUE(g.page.sharedDuring);
}

TEST(WebGameShare, WithoutWebShareTheSheetCopiesTheInvitationAndLink) {
    Game g("Share", test::testScenes());
    g.tapRef({360, 640});
    EXPECT_TRUE(g.page.shares.empty());
    ShareSheet& sheet = g.game->sheet();
    ASSERT_TRUE(sheet.isOpen());
    // The sheet is drawn with its title and its button.
    auto shows = [&](const std::string& text) {
        return std::any_of(g.game->presented().begin(), g.game->presented().end(),
                           [&](const DrawCmd& d) { return d.kind == DrawCmd::Kind::Text && d.text == text; });
    };
    EXPECT_TRUE(shows("Share Via"));
    EXPECT_TRUE(shows(ShareSheet::kCopyLabel));
    EXPECT_FALSE(shows(ShareSheet::kCopied));

    // A tap on the game behind the sheet's button row does not reach the game.
    g.tapRef(ShareSheet::kCopy.center());
    ASSERT_EQ(g.page.copies.size(), 1u);
    EXPECT_TRUE(g.page.copiedDuring);
    EXPECT_EQ(g.page.copies[0], std::string(socioshare::kSubject) + "https://example.org/numblaze");
    EXPECT_EQ(sheet.status(), ShareSheet::Status::Copying);
    g.game->copyFinished(true, g.now += 50);
    EXPECT_EQ(sheet.status(), ShareSheet::Status::Copied);
    EXPECT_TRUE(shows(ShareSheet::kCopied));

    g.tapRef(ShareSheet::kClose.center());
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_FALSE(shows("Share Via"));
}

TEST(WebGameShare, ARefusedCopyIsSaidAndAWebShareRefusalFallsBackToTheSheet) {
    Game g("Share", test::testScenes());
    g.page.webShare = true;
    g.tapRef({360, 640});
    ASSERT_EQ(g.page.shares.size(), 1u);
    g.game->shareFailed(g.now += 100);  // e.g. the gesture had expired
    ASSERT_TRUE(g.game->sheet().isOpen());
    EXPECT_EQ(g.game->sheet().request().text, "https://example.org/numblaze");
    g.tapRef(ShareSheet::kCopy.center());
    g.game->copyFinished(false, g.now += 50);
    EXPECT_EQ(g.game->sheet().status(), ShareSheet::Status::Failed);
    // A tap beside the sheet closes it, and only then do taps reach the game again.
    g.tapRef({360, 100});
    EXPECT_FALSE(g.game->sheet().isOpen());
    g.tapRef({360, 640});
    EXPECT_EQ(g.page.shares.size(), 2u);
}

TEST(WebGameShare, TheSheetTakesKeysWhileOpen) {
    Game g("Share", test::testScenes());
    g.key(Key::Tab);
    g.key(Key::Enter);  // opens the sheet from the keyboard, ring on the copy button
    ASSERT_TRUE(g.game->sheet().isOpen());
    g.key(Key::Enter);
    EXPECT_EQ(g.page.copies.size(), 1u);
    g.key(Key::Tab);
    g.key(Key::Enter);  // the close button
    EXPECT_FALSE(g.game->sheet().isOpen());
    g.key(Key::Enter);  // the share button again
    ASSERT_TRUE(g.game->sheet().isOpen());
    g.key(Key::Escape);
    EXPECT_FALSE(g.game->sheet().isOpen());
}

TEST(WebGameAds, TheOverlayTakesItsTapsAndVideosBlockTheKeyboard) {
    Game g("Quiz", test::testScenes());
    SimulatedAdService& ads = g.game->ads();
    ads.showBanner(BannerPlacement::Smart);
    g.frames(1);
    const auto banner = SimulatedAdService::bannerRect(BannerPlacement::Smart);
    g.tapRef({banner.x + banner.w / 2, banner.y + banner.h / 2});
    EXPECT_TRUE(g.probe().calls.empty());

    ads.initialize("1234567", true);
    g.frames(120);  // the test video loads
    ASSERT_TRUE(ads.isReady("Continue"));
    ads.show("Continue");
    g.frames(1);
    EXPECT_TRUE(ads.videoPlaying());
    g.key(Key::Two);
    g.tapRef({540, 800});
    EXPECT_TRUE(g.probe().calls.empty());
}

TEST(WebGameOptions, ThePagesReducedMotionIsThePlayersOption) {
    Game g("Quiz", test::testScenes());
    EXPECT_FALSE(g.game->engine().playerOptions().get().reducedMotion) << "off until the page says so";
    g.game->setReducedMotion(true);
    EXPECT_TRUE(g.game->engine().playerOptions().get().reducedMotion);
    Image& cover = *g.game->engine().find("Cover")->get<Image>();
    g.game->engine().tweens().fade(cover, 1, 0, 1.3f);
    EXPECT_FLOAT_EQ(cover.alpha(), 0) << "no fade";
    g.game->setReducedMotion(false);
    EXPECT_FALSE(g.game->engine().playerOptions().get().reducedMotion) << "the player changed it back";
}

}  // namespace
}  // namespace nb::web

namespace nb::web::test {
namespace {

// The accessibility layer: the scene's buttons go to the page as they change, named and placed,
// in reading order; activating one is a player's tap at its middle.
TEST(WebAccessibility, ButtonsGoToThePageAndActivatingOneTapsIt) {
    const SceneRegistry r = testScenes();
    Game g("Buttons", r);
    ASSERT_FALSE(g.page.buttons.empty());
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"A","name":"A","x":80,"y":250,"w":200,"h":100},)"
              R"({"id":"B","name":"B","x":440,"y":250,"w":200,"h":100},)"
              R"({"id":"C","name":"C","x":210,"y":550,"w":300,"h":100}])");
    const std::size_t sent = g.page.buttons.size();
    g.game->animationFrame(g.now += 16);
    EXPECT_EQ(g.page.buttons.size(), sent) << "an unchanged list is not sent again";

    g.game->activate("B", g.now += 16);
    EXPECT_EQ(g.probe().calls, (std::vector<std::string>{"b"}));
    g.game->activate("nothing", g.now += 16);
    EXPECT_EQ(g.probe().calls, (std::vector<std::string>{"b"})) << "an unknown mirror taps nothing";
    g.game->focusOn("C");
    g.game->animationFrame(g.now += 16);
    EXPECT_EQ(g.game->keyboard().focused(), std::optional<std::string>("C")) << "the ring follows the page's focus";
}

TEST(WebAccessibility, AnnouncementsReachThePageAndSpeakOnlyWithTheVoiceOption) {
    const SceneRegistry r = testScenes();
    Game g("Buttons", r);
    g.game->engine().services().announcer.announce("Hello.");
    EXPECT_EQ(g.page.said, (std::vector<std::string>{"Hello."}));
    EXPECT_TRUE(g.page.spoken.empty());
    PlayerOptions voice;
    voice.voice = true;
    g.game->engine().playerOptions().set(voice);
    g.game->engine().services().announcer.announce("No speech here.");
    EXPECT_TRUE(g.page.spoken.empty()) << "the page has no speech service";
    g.page.speech = true;
    g.game->engine().services().announcer.announce("Spoken.");
    EXPECT_EQ(g.page.spoken, (std::vector<std::string>{"Spoken."}));
}

// The share sheet over the game: a dialog of its two controls, said with what it will copy as
// it opens, each control pressed and focused through its mirror, the copy's answer said; the
// game's own buttons are out of the layer until it closes.
TEST(WebAccessibility, TheShareSheetIsADialogOfItsTwoControlsSaidAsItOpens) {
    const SceneRegistry r = testScenes();
    Game g("Share", r);
    g.game->activate("OnAndroidTextSharingClick", g.now += 16);
    ASSERT_TRUE(g.game->sheet().isOpen());
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"share-copy","name":"Copy invitation and link","x":56,"y":896,"w":608,"h":100,"dialog":"Share Via"},)"
              R"({"id":"share-close","name":"Close share sheet","x":56,"y":1068,"w":608,"h":100,"dialog":"Share Via"}])");
    EXPECT_EQ(g.page.said.back(),
              "Share Via. Hey I am playing this awesome new game called Numblaze,do give it try and enjoy. "
              "Link: https://example.org/numblaze. Copy invitation and link, or Close.");
    g.game->activate("OnAndroidTextSharingClick", g.now += 16);
    EXPECT_TRUE(g.game->sheet().isOpen()) << "the game behind the sheet has no mirror to press";

    g.game->focusOn("share-close");
    EXPECT_TRUE(g.game->sheet().ringShown());
    EXPECT_EQ(g.game->sheet().focus(), ShareSheet::Control::Close);
    g.game->focusOn("share-copy");
    EXPECT_EQ(g.game->sheet().focus(), ShareSheet::Control::Copy);
    g.game->activate("share-copy", g.now += 16);
    ASSERT_EQ(g.page.copies.size(), 1u);
    g.game->copyFinished(true, g.now += 50);
    EXPECT_EQ(g.page.said.back(), ShareSheet::kCopied);
    g.game->activate("share-close", g.now += 16);
    EXPECT_FALSE(g.game->sheet().isOpen());
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"OnAndroidTextSharingClick","name":"OnAndroidTextSharingClick","x":210,"y":590,"w":300,"h":100}])");
}

// With large text the sheet and a video are laid out larger, and the mirrors follow.
TEST(WebAccessibility, WithLargeTextTheMirrorsLieOverTheLargerButtons) {
    const SceneRegistry r = testScenes();
    Game g("Share", r);
    PlayerOptions large;
    large.largeText = true;
    g.game->engine().playerOptions().set(large);
    g.game->activate("OnAndroidTextSharingClick", g.now += 16);
    ASSERT_TRUE(g.game->sheet().isOpen());
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"share-copy","name":"Copy invitation and link","x":56,"y":890,"w":608,"h":110,"dialog":"Share Via"},)"
              R"({"id":"share-close","name":"Close share sheet","x":56,"y":1149,"w":608,"h":100,"dialog":"Share Via"}])");
    g.game->activate("share-close", g.now += 16);
    EXPECT_FALSE(g.game->sheet().isOpen()) << "pressed where the large layout puts it";

    SimulatedAdService& ads = g.game->ads();
    ads.initialize("1234567", true);
    g.frames(120);
    ads.show("Continue");
    g.frames(1);
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"ad-skip","name":"Skip video, no reward","x":428,"y":40,"w":260,"h":100,"dialog":"Test video"}])");
    g.game->activate("ad-skip", g.now += 16);
    EXPECT_FALSE(ads.videoPlaying());
}

// An ad's video or card over the game: a dialog of its one control, said as it comes; the
// keyboard reaches that control too (the first key shows its ring), Escape closes a card.
// A test banner is a named picture in the layer, which presses nothing.
TEST(WebAccessibility, AnAdsVideoAndCardAreDialogsOfTheirControlAndBannersArePictures) {
    const SceneRegistry r = testScenes();
    Game g("Buttons", r);
    SimulatedAdService& ads = g.game->ads();
    ads.showBanner(BannerPlacement::Smart);
    g.frames(1);
    EXPECT_EQ(g.page.buttons.back().substr(g.page.buttons.back().rfind("{")),
              R"({"id":"ad-banner-smart","name":"Test ad: smart banner","x":0,"y":1180,"w":720,"h":100,"picture":true}])");
    g.game->activate("ad-banner-smart", g.now += 16);
    EXPECT_TRUE(g.probe().calls.empty());

    ads.initialize("1234567", true);
    g.frames(120);
    ads.show("Continue");
    g.frames(1);
    ASSERT_TRUE(ads.videoPlaying());
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"ad-skip","name":"Skip video, no reward","x":508,"y":26,"w":180,"h":100,"dialog":"Test video"}])");
    EXPECT_EQ(g.page.said.back(), "Test video, no real ad. Reward in 5 seconds. Skip video, and there is no reward.");
    EXPECT_TRUE(g.key(Key::Tab));
    EXPECT_TRUE(ads.ringShown());
    EXPECT_TRUE(ads.videoPlaying()) << "the first key only shows the ring";
    EXPECT_TRUE(g.key(Key::Enter));
    EXPECT_FALSE(ads.videoPlaying()) << "skipped";

    ads.showInterstitial();
    g.frames(1);
    EXPECT_EQ(g.page.buttons.back(),
              R"([{"id":"ad-close","name":"Close advertisement","x":508,"y":26,"w":180,"h":100,"dialog":"Test interstitial"}])");
    EXPECT_EQ(g.page.said.back(), backend::kInterstitialSentence);
    g.game->focusOn("ad-close");
    EXPECT_TRUE(ads.ringShown());
    g.game->activate("ad-close", g.now += 16);
    EXPECT_FALSE(ads.interstitialShowing());
    ads.showInterstitial();
    g.frames(1);
    EXPECT_TRUE(g.key(Key::Escape));
    EXPECT_FALSE(ads.interstitialShowing()) << "Escape is the back key";
    EXPECT_TRUE(g.probe().calls.empty()) << "the game behind took nothing";
}

// The page keeps the Options screen's choices apart from progress; the browser's reduced
// motion is only their default.
TEST(WebAccessibility, StoredOptionsWinOverTheBrowsersDefaults) {
    const SceneRegistry r = testScenes();
    Game g("Buttons", r);
    std::vector<std::string> kept;
    PlayerOptions browser;
    browser.reducedMotion = true;  // the page asked for less motion; the player turned it off
    g.game->setOptions(browser, "more_time 2\nreduced_motion off\n",
                       [&](const std::string& t) { kept.push_back(t); });
    EXPECT_EQ(g.game->engine().playerOptions().get().moreTime, MoreTime::Double);
    EXPECT_FALSE(g.game->engine().playerOptions().get().reducedMotion);
    g.game->setReducedMotion(false);
    g.game->setReducedMotion(true);
    EXPECT_FALSE(g.game->engine().playerOptions().get().reducedMotion) << "the player's own choice stands";
    PlayerOptions o = g.game->engine().playerOptions().get();
    o.largeText = true;
    g.game->engine().playerOptions().set(o);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "reduced_motion off\nmore_time 2\nlarge_text on\n");
    EXPECT_FALSE(g.store.hasKey("large_text")) << "never in the progress store";
}

TEST(WebGameNotices, ANoticeHoldsTheGameAndTakesItsInputUntilDismissed) {
    Game g("Quiz", test::testScenes());
    g.frames(5);
    g.game->setNoticeShown(true);
    const double before = g.game->engine().gameTime();
    g.frames(60);
    EXPECT_DOUBLE_EQ(g.game->engine().gameTime(), before) << "no game time passes";
    g.tapRef({540, 800});
    EXPECT_FALSE(g.key(Key::Enter)) << "the page keeps its keys for the notice";
    EXPECT_TRUE(g.probe().calls.empty()) << "nothing reaches the game";
    g.game->setNoticeShown(false);
    g.frames(6);
    EXPECT_GT(g.game->engine().gameTime(), before);
    g.tapRef({540, 800});
    EXPECT_EQ(g.probe().calls, std::vector<std::string>{"right"});
}

}  // namespace
}  // namespace nb::web::test
