// The desktop game's input, in process: SDL events pushed into SDL's queue and handled as the
// window loop handles them, on a real (offscreen) window and the real scenes. A tap needs the
// press and the release on one target, for the mouse and for fingers; leaving the window for
// another one pauses the game and stops its clock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/presenter.h"
#include "app/desktop/session.h"
#include "app/desktop/window_events.h"
#include "app/desktop/window_start.h"
#include "game/timer/question_timer.h"
#include "scenes/registry.h"
#include "store/memory_store.h"

namespace nb::desktop {
namespace {

// Seconds per frame. The tests measure time by counting frames: 60 are one second, 90 a second and
// a half, 600 ten seconds, whatever the real clock does.
constexpr double kFrame = 1.0 / 60;

// Fixture that joins a session, an offscreen window and the event handler, with a memory store in
// place of the player's. The helpers build SDL events from points in the scenes' reference units
// and have them handled at once, but they run no frame; a test calls frame() itself, and so
// decides whether a press and its release fall in one frame or in two. Results are read from the
// engine, the overlays or store_.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Both must be set before the window is opened, since SDL picks its drivers when it starts
        // up; the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        registerGameScenes(scenes_);
        session_ = std::make_unique<Session>(options_, settings_, scenes_);
        ASSERT_TRUE(openGameWindow(settings_, Screen::Offscreen, true, window_));
        presenter_ = std::make_unique<Presenter>(window_);
        auto store = std::make_unique<MemoryStore>();
        // Taken before the move below, which hands ownership to the session; the tests read and
        // write the store through this pointer.
        store_ = store.get();
        session_->useStore(std::move(store));
        session_->makeEngine(window_.viewport().outputW, window_.viewport().outputH);
        events_ = std::make_unique<WindowEvents>(*session_, window_, *presenter_);
    }
    // Undone in the reverse of the set-up: the event handler holds references to the session, the
    // window and the presenter, so it goes first, and the window closes last.
    void TearDown() override {
        events_.reset();
        session_->dropEngine();
        presenter_.reset();
        closeGameWindow(window_);
    }

    Engine& engine() { return session_->engine(); }
    // Loads at once and runs one frame, so a test starts with a scene that has been updated once.
    void open(const char* scene) {
        engine().loadNow(scene);
        frame();
    }
    void frame() { session_->frame(kFrame); }
    // Pushes the event into SDL's queue, then handles the queue as the window's loop does.
    void push(SDL_Event e) {
        // SDL copies the event into its queue, so the local may go. The loop empties the queue, so
        // events SDL queued by itself for the window are handled here too.
        SDL_PushEvent(&e);
        SDL_Event got;
        while (SDL_PollEvent(&got)) events_->handle(got);
    }
    Vec2 windowPoint(Vec2 ref) const { return window_.viewport().refToWindow(ref); }
    // The name must exist in the scene now loaded, as the result of find is dereferenced
    // unchecked. The point is worked out at the call, so it is good only for the present layout.
    Vec2 at(const char* name) { return engine().referenceBox(*engine().find(name)).centre; }

    void mouse(Uint32 type, Vec2 ref) {
        const Vec2 w = windowPoint(ref);
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of SDL's event union, with x and y in
        // different places, so each type fills its own.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window_.id();
            e.motion.x = int(w.x);
            e.motion.y = int(w.y);
        } else {
            e.button.windowID = window_.id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(w.x);
            e.button.y = int(w.y);
        }
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, Vec2 ref) {
        const Vec2 w = windowPoint(ref);
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, not pixels: a point at x 225 in a
        // window 450 wide becomes 0.5.
        e.tfinger.x = w.x / float(window_.viewport().windowW);
        e.tfinger.y = w.y / float(window_.viewport().windowH);
        push(e);
    }
    // Sends the key going down and no release, so what the tests expect of a key has to happen on
    // the press.
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window_.id();
        e.key.keysym.sym = k;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_.id();
        e.window.event = what;
        push(e);
    }

    // Options, settings and scenes are declared before the session built from them, so they are
    // also destroyed after it.
    CommandLine options_;
    Settings settings_;
    SceneRegistry scenes_;
    std::unique_ptr<Session> session_;
    sdl::SdlWindow window_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WindowEvents> events_;
    // Not owned: the session holds the store. It stays usable when a test drops the engine and
    // makes another.
    MemoryStore* store_ = nullptr;
};

// What a pointer does in the menu, step by step: which scene it ends in.
TEST_F(WindowInput, AMenuCardStartsItsModeOnlyOnAPressAndReleaseOnIt) {
    // The finger number matters to finger steps only; mouse steps leave it at 1 and it is not
    // read.
    struct Step {
        enum { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp } what;
        const char* on;  // the object whose centre the pointer is at
        SDL_FingerID finger = 1;
    };
    // A press that leaves its card is given up for good, so coming back before the release starts
    // nothing. The first pointer down owns the tap: a second finger, or the mouse, pressing and
    // releasing on another card meanwhile changes nothing, and the first one's release still
    // starts its own card.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* scene;
    } cases[] = {
        {"a click", {{Step::MouseDown, "onPlay"}, {Step::MouseUp, "onPlay"}}, "Add"},
        {"a drag from one card to another",
         {{Step::MouseDown, "onPlay"}, {Step::MouseMove, "onPlay2X"}, {Step::MouseUp, "onPlay2X"}},
         "MainMenu"},
        {"a drag off and back", {{Step::MouseDown, "onPlay2X"}, {Step::MouseMove, "onPlay3X"},
                                 {Step::MouseMove, "onPlay2X"}, {Step::MouseUp, "onPlay2X"}},
         "MainMenu"},
        {"a tap", {{Step::FingerDown, "onPlay3X"}, {Step::FingerUp, "onPlay3X"}}, "TrippleIT"},
        {"a swipe", {{Step::FingerDown, "onPlay"}, {Step::FingerMove, "onPlay2X"}, {Step::FingerUp, "onPlay2X"}},
         "MainMenu"},
        {"a second finger while the first is down",
         {{Step::FingerDown, "onPlay", 1}, {Step::FingerDown, "onPlay2X", 2}, {Step::FingerUp, "onPlay2X", 2},
          {Step::FingerUp, "onPlay", 1}},
         "Add"},
        {"the mouse while a finger is down",
         {{Step::FingerDown, "onPlay3X", 1}, {Step::MouseDown, "onPlay"}, {Step::MouseUp, "onPlay"},
          {Step::FingerUp, "onPlay3X", 1}},
         "TrippleIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, since the case before may have ended in a game scene.
        open("MainMenu");
        for (const Step& s : c.steps) {
            // Looked up in the current scene at every step, so a case can have no step after the
            // one that starts a mode: the cards would be gone.
            const Vec2 p = at(s.on);
            switch (s.what) {
                case Step::MouseDown: mouse(SDL_MOUSEBUTTONDOWN, p); break;
                case Step::MouseMove: mouse(SDL_MOUSEMOTION, p); break;
                case Step::MouseUp: mouse(SDL_MOUSEBUTTONUP, p); break;
                case Step::FingerDown: finger(SDL_FINGERDOWN, s.finger, p); break;
                case Step::FingerMove: finger(SDL_FINGERMOTION, s.finger, p); break;
                case Step::FingerUp: finger(SDL_FINGERUP, s.finger, p); break;
            }
            frame();
        }
        // One frame beyond the release's own, which leaves room for a scene change asked for in
        // that frame to be carried out before the name is read.
        frame();
        EXPECT_EQ(engine().sceneName(), c.scene);
    }
}

TEST_F(WindowInput, APressOnTheWrongAnswerSlidOntoTheRightOneAnswersNothing) {
    store_->setInt("tutorial", 1);
    open("Add");
    for (int i = 0; i < 90; ++i) frame();  // past the fade
    mouse(SDL_MOUSEBUTTONDOWN, at("Wrong"));
    frame();
    // Checked before the slide, so that the missing answer below is known to come from sliding off
    // and not from a press that never landed.
    EXPECT_EQ(engine().pressedObject(), engine().find("Wrong"));
    // The slide and the release are both handled before the next frame, so the press must be given
    // up even when no frame saw the pointer in between.
    mouse(SDL_MOUSEMOTION, at("Right"));
    mouse(SDL_MOUSEBUTTONUP, at("Right"));
    frame();
    // Asks for the key and not its value: a stored 0 would also mean that an answer had been
    // counted.
    EXPECT_FALSE(store_->hasKey("Score"));
    EXPECT_FALSE(store_->hasKey("Counter"));
    // The mouse over an answer with no button down: hovered, not pressed.
    mouse(SDL_MOUSEMOTION, at("Wrong"));
    frame();
    EXPECT_EQ(engine().hoveredObject(), engine().find("Wrong"));
    EXPECT_EQ(engine().pressedObject(), nullptr);
    // Once the pointer is outside no more motion arrives, so without this event the last answer
    // would stay hovered.
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    frame();
    EXPECT_EQ(engine().hoveredObject(), nullptr);
    // The counterpart of the slide: a press and release on one card within a single frame do
    // answer, which also shows that the scene was taking answers all along.
    mouse(SDL_MOUSEBUTTONDOWN, at("Right"));
    mouse(SDL_MOUSEBUTTONUP, at("Right"));
    frame();
    EXPECT_EQ(store_->getInt("Score"), 1);
}

TEST_F(WindowInput, ALiftedFingerLeavesNoHover) {
    store_->setInt("tutorial", 1);
    open("MainMenu");
    // An id other than the helper steps' usual 1, since SDL's finger ids are arbitrary numbers.
    finger(SDL_FINGERDOWN, 7, at("onPlay"));
    frame();
    EXPECT_EQ(engine().pressedObject(), engine().find("onPlay"));
    finger(SDL_FINGERMOTION, 7, at("onPlay2X"));
    finger(SDL_FINGERUP, 7, at("onPlay2X"));
    frame();
    // The last touch was over onPlay2X. A mouse left there would hover it, but a lifted finger is
    // nowhere.
    EXPECT_EQ(engine().hoveredObject(), nullptr);
    EXPECT_EQ(engine().sceneName(), "MainMenu");
}

TEST_F(WindowInput, EscapeAndPOpenAndCloseThePauseCard) {
    store_->setInt("tutorial", 1);
    open("Add");
    for (int i = 0; i < 90; ++i) frame();
    // Read from the card in both states, so find has to return it while it is closed and inactive
    // too.
    auto paused = [&] { return engine().find("pausePanel")->activeInHierarchy(); };
    // Played in order on one scene, each step starting from the state the last one left. Either
    // key opens and closes the card, and the final pair shows that Escape closes a card P opened.
    struct Step {
        SDL_Keycode key;
        bool pausedAfter;
    } steps[] = {{SDLK_p, true}, {SDLK_p, false}, {SDLK_ESCAPE, true}, {SDLK_ESCAPE, false}, {SDLK_p, true},
                 {SDLK_ESCAPE, false}};
    for (const Step& s : steps) {
        key(s.key);
        frame();
        EXPECT_EQ(paused(), s.pausedAfter) << SDL_GetKeyName(s.key);
    }
}

TEST_F(WindowInput, WithTheAndroidFlagEscapeIsTheBackKeyAndPStillPauses) {
    options_.android = true;
    session_->dropEngine();
    // The flag sits on the engine's platform, so a new engine is made and flagged before any scene
    // is opened on it.
    session_->makeEngine(window_.viewport().outputW, window_.viewport().outputH).platform().android = true;
    store_->setInt("tutorial", 1);
    open("Add");
    for (int i = 0; i < 90; ++i) frame();
    key(SDLK_p);
    frame();
    EXPECT_TRUE(engine().find("pausePanel")->activeInHierarchy());
    // Closes the card again, so that Escape meets the question itself and not an open pause card.
    key(SDLK_p);
    frame();
    key(SDLK_ESCAPE);
    frame();
    frame();
    EXPECT_EQ(engine().sceneName(), "MainMenu") << "the question's back key goes to the menu";
}

// The game's clock after the window lost the focus: the question is dropped without a lost
// life (the application pause), and the new one waits, however long the player is away.
TEST_F(WindowInput, LosingTheFocusPausesTheGameAndStopsItsClock) {
    store_->setInt("tutorial", 1);
    open("Add");
    for (int i = 0; i < 60; ++i) frame();
    const float before = engine().find("timeBar")->get<Image>()->fillAmount();
    // Guards the checks further down: had the clock not run at all, a full bar after the pause
    // would prove nothing.
    ASSERT_LT(before, 0.9f);
    const auto loads = engine().sceneLoads();

    mouse(SDL_MOUSEBUTTONDOWN, at("Right"));  // a press the focus change interrupts
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // True as soon as the event is handled, before another frame runs.
    EXPECT_TRUE(session_->away());
    mouse(SDL_MOUSEBUTTONUP, at("Right"));  // its release, seen after the focus came back
    // Frames go on while the player is away, so it is the game's own clock that must stand still.
    // A running one would time out twice here, adding loads and a Counter key.
    for (int i = 0; i < 600; ++i) frame();  // ten seconds of frames: two time-outs' worth
    EXPECT_EQ(engine().sceneLoads(), loads + 1) << "a new question, as after any pause";
    EXPECT_FALSE(store_->hasKey("Counter")) << "no life lost while away";
    EXPECT_FALSE(store_->hasKey("Score")) << "the interrupted press answered nothing";
    // Full, not merely fuller than before: the new question has not spent even one frame of its
    // time.
    EXPECT_FLOAT_EQ(engine().find("timeBar")->get<Image>()->fillAmount(), 1.0f);

    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(session_->away());
    frame();  // the first frame back counts no time away
    EXPECT_FLOAT_EQ(engine().find("timeBar")->get<Image>()->fillAmount(), 1.0f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_LT(engine().find("timeBar")->get<Image>()->fillAmount(), 0.9f) << "the clock runs again";

    // Minimised and restored: the same.
    const auto loadsBefore = engine().sceneLoads();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(session_->away());
    for (int i = 0; i < 600; ++i) frame();
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(session_->away());
    // No frame has run since the window was restored, so this one load took place while it was
    // minimised.
    EXPECT_EQ(engine().sceneLoads(), loadsBefore + 1);
    EXPECT_FALSE(store_->hasKey("Counter"));
}

TEST_F(WindowInput, AStoreNoticeHoldsTheClockAndTakesEveryTapUntilItsOk) {
    store_->setInt("tutorial", 1);
    open("Add");
    for (int i = 0; i < 90; ++i) frame();
    session_->overlays().banner.push("Progress is not being saved.");
    // A plain pointer into the loaded scene, kept to the end of the test; it would not outlive a
    // reload, and nothing here causes one.
    const auto* timer = engine().find("Manager")->get<QuestionTimer>();
    ASSERT_NE(timer, nullptr);
    // Read after the notice went up and with no frame in between, so the time must come out
    // unchanged and not just close.
    const float left = timer->timeLeft();
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FLOAT_EQ(timer->timeLeft(), left) << "two seconds under the notice cost no time";
    // A tap on an answer card reaches the notice, not the card.
    mouse(SDL_MOUSEBUTTONDOWN, at("Right"));
    mouse(SDL_MOUSEBUTTONUP, at("Right"));
    frame();
    EXPECT_FALSE(store_->hasKey("Score"));
    EXPECT_TRUE(session_->overlays().banner.visible()) << "a tap off its card leaves it up";
    // The notice closes while the key is handled, hence no frame before the next check.
    key(SDLK_RETURN);  // its OK
    EXPECT_FALSE(session_->overlays().banner.visible());
    frame();
    frame();
    EXPECT_LT(timer->timeLeft(), left) << "the clock runs again";
}

// The backend's overlays on the desktop: the share sheet drawn in the player's looks (large
// text's layout, high contrast's colours) and pressed where that layout puts its buttons; an
// ad's card themed too, its close button reached with Tab and Enter, Escape closing the next.
TEST_F(WindowInput, TheOverlaysFollowThePlayersLooksAndKeys) {
    PlayerOptions o;
    o.highContrast = true;
    o.largeText = true;
    // Set before the scene opens and before any overlay is shown, so all that is drawn below is
    // laid out with both looks on.
    engine().playerOptions().set(o);
    open("MainMenu");
    mouse(SDL_MOUSEBUTTONDOWN, at("OnAndroidTextSharingClick"));
    mouse(SDL_MOUSEBUTTONUP, at("OnAndroidTextSharingClick"));
    frame();
    // frame() runs the session's frame step only, so the test makes this call itself before it
    // expects the sheet to be open; the ad below is treated the same way.
    session_->afterFrame(engine());
    const backend::ShareSheet& sheet = session_->overlays().sheet;
    ASSERT_TRUE(sheet.isOpen());
    DrawList shown;
    session_->compose(engine(), shown);
    // Gives the first command whose text matches exactly, or null. It captures the list by
    // reference, so it can be used again after each compose, but a pointer it returned earlier
    // must not be kept across one.
    auto find = [&](const std::string& text) {
        auto it = std::find_if(shown.begin(), shown.end(), [&](const DrawCmd& c) { return c.text == text; });
        return it == shown.end() ? nullptr : &*it;
    };
    ASSERT_NE(find(backend::ShareSheet::kCopyLabel), nullptr);
    EXPECT_EQ(find(backend::ShareSheet::kCopyLabel)->fontSize, 45) << "large text";
    const backend::RefRect card = backend::ShareSheet::layout(true).sheet;
    // The card has no text to search for, so it is picked out by its rectangle: all four numbers
    // must equal those of the large-text layout.
    const auto cardCmd = std::find_if(shown.begin(), shown.end(), [&](const DrawCmd& c) {
        return c.kind == DrawCmd::Kind::Rect && c.x == card.x && c.y == card.y && c.w == card.w && c.h == card.h;
    });
    ASSERT_NE(cardCmd, shown.end());
    // The sum is 0 only when all three channels are 0, so one check covers the whole colour.
    EXPECT_EQ(cardCmd->color.r + cardCmd->color.g + cardCmd->color.b, 0) << "high contrast: a black card";
    const Vec2 close = backend::ShareSheet::layout(true).close.center();
    // Pressed at the large-text layout's own button centre; the sheet closes in the handling of
    // the release, with no frame needed.
    mouse(SDL_MOUSEBUTTONDOWN, close);
    mouse(SDL_MOUSEBUTTONUP, close);
    EXPECT_FALSE(sheet.isOpen()) << "closed where large text puts its close button";

    SimulatedAdService& ads = session_->ads();
    ads.showInterstitial();
    frame();
    session_->afterFrame(engine());
    ASSERT_TRUE(ads.interstitialShowing());
    session_->compose(engine(), shown);
    ASSERT_NE(find("Close  X"), nullptr);
    EXPECT_EQ(find("Close  X")->fontSize, 42) << "large text";
    const DrawCmd* note = find("No real ad: test mode");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->color.r + note->color.g + note->color.b, 0) << "high contrast: its grey small print black";
    // With no ring showing, the first Tab only brings it up and presses nothing. Enter then acts
    // on the button the ring is on, which closes the ad.
    key(SDLK_TAB);
    EXPECT_TRUE(ads.ringShown());
    EXPECT_TRUE(ads.interstitialShowing()) << "the first key shows the ring";
    key(SDLK_RETURN);
    EXPECT_FALSE(ads.interstitialShowing());
    // Shown a second time because Enter closed the first; the ring is not needed for Escape.
    ads.showInterstitial();
    key(SDLK_ESCAPE);
    EXPECT_FALSE(ads.interstitialShowing()) << "Escape closes it";

    // A store notice too: large type, its OK where its card puts it.
    session_->overlays().banner.push("Progress is not being saved.");
    // Composed again into the same list, since the commands found so far describe the screen
    // before the notice was pushed.
    session_->compose(engine(), shown);
    ASSERT_NE(find("Progress is not being saved."), nullptr);
    EXPECT_EQ(find("Progress is not being saved.")->fontSize, 39);
    EXPECT_EQ(find("OK")->fontSize, 51);
}

}  // namespace
}  // namespace nb::desktop
