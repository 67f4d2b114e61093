#pragma once
// The advertising service the game runs with outside tests. It talks to no network: in test
// mode it shows plainly labelled placeholders (banners, an interstitial card, a rewarded
// test video with a countdown and a skip control); in live mode it has nothing to fill and
// shows nothing. One object for the application's whole life; it outlives scene loads.
//
// How a backend drives it, once per loop turn on the main thread:
//   tick(realSeconds)       advance its clock and deliver due notifications to listeners;
//                           call it before Engine::frame so handlers run in the frame order
//   handlePointer(ref)      offer every tap first; true means the overlay took it (skip,
//                           close, a banner, or anything while a video or card is up) and the
//                           game must not see it
//   handleBack()            the same for the back key
//   blocksInput()           while true, keyboard play must not reach the game either
//   appendOverlay(list)     after the game's draw list: the overlay in reference space
//   needsRedraw()/wakeIn()  when to draw again and how long the loop may sleep
// Times are real seconds: a video plays on even while the game holds its time scale at 0.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "platform/services.h"

namespace nb {

struct SimulatedAdOptions {
    // Test mode (placeholders); false is a live build, which has no ad network here and so
    // shows nothing, whatever test mode the game asks for when it initialises.
    bool testMode = true;
    // From initialisation (or the end of a video) to the placement's ready notification.
    double readyDelay = 1.5;
    // Length of a test video; the countdown shows what is left.
    double videoSeconds = 5.0;
    // Rewarded placements loaded at initialisation; a placement the game asks about later
    // is loaded from then on.
    std::vector<std::string> placements{"Continue"};
};

class SimulatedAdService final : public AdService {
public:
    explicit SimulatedAdService(SimulatedAdOptions options = {});

    // AdService
    void showBanner(BannerPlacement p) override;
    void hideBanner(BannerPlacement p) override;
    void showInterstitial() override;
    void initialize(const std::string& gameId, bool testMode) override;
    void addListener(AdListener& listener, Lifetime lifetime) override;
    bool isReady(const std::string& placement) override;
    void show(const std::string& placement) override;
    // Only test placeholders stand behind it: in live mode nothing can play.
    bool offersVideos() const override { return testMode_; }

    // Frame loop
    void tick(double realSeconds);
    void appendOverlay(DrawList& list) const;
    bool handlePointer(Vec2 ref);
    bool handleBack();
    bool blocksInput() const { return screen_ != Screen::None; }
    // Keys while a video or a card is up (the game behind takes none): the first Move or Press
    // shows the focus ring on its one control (skip, close), a Press then presses it; Back is
    // the back key. True when taken.
    enum class Key { Move, Press, Back };
    bool handleKey(Key k);
    // The browser's focus went to the control's mirror: its ring shows.
    void focusControl();
    bool ringShown() const { return screen_ != Screen::None && ring_; }
    // How the player chose to see the game: high contrast themes the overlay, large text sets
    // its words half as large again in a layout made for them.
    void setLook(bool highContrast, bool largeText);
    bool needsRedraw() const;
    // Real seconds until something changes on its own (a video second, a ready placement);
    // empty when nothing will until the game or the player acts.
    std::optional<double> wakeIn() const;

    // Looking at it (tests, the ad test panel, diagnostics)
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool bannerShown(BannerPlacement p) const { return banners_.count(p) != 0; }
    bool videoPlaying() const { return screen_ == Screen::Video; }
    bool interstitialShowing() const { return screen_ == Screen::Interstitial; }
    const std::string& playingPlacement() const { return playing_; }
    double videoLeft() const { return videoLeft_; }
    // The next video shown plays and then breaks off with an error (failed outcome).
    void failNextVideo() { failNext_ = true; }

    // Reference-space rectangles of the overlay, shared by drawing and hit testing.
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    static Rect bannerRect(BannerPlacement p);
    static Rect skipRect(bool largeText = false);
    static Rect closeRect(bool largeText = false);
    // The control of what is up now, in the player's type size (empty when nothing is), and
    // where it takes a press: at least Engine::kMinTarget each way.
    Rect controlRect() const;
    Rect controlArea() const;

private:
    enum class Screen { None, Video, Interstitial };
    struct Loading {
        std::string placement;
        double readyAt;
    };
    struct Entry {
        AdListener* listener;
        Lifetime life;
    };
    using Note = std::function<void(AdListener&)>;

    void startLoading(const std::string& placement);
    void know(const std::string& placement);
    void endVideo(ShowResult result);
    void notify(Note note);
    void changed() { dirty_ = true; }
    void showScreen(Screen s);
    void appendScreen(DrawList& list) const;

    SimulatedAdOptions options_;
    bool initialized_ = false;
    bool testMode_;
    std::string gameId_;
    double clock_ = 0;

    std::set<BannerPlacement> banners_;
    std::set<std::string> known_;   // placements that are loaded or loading
    std::set<std::string> ready_;
    std::vector<Loading> loading_;
    std::vector<Entry> listeners_;
    std::deque<Note> pending_;

    Screen screen_ = Screen::None;
    std::string playing_;
    double videoLeft_ = 0;
    bool failNext_ = false;
    bool failing_ = false;
    bool ring_ = false;
    bool highContrast_ = false;
    bool largeText_ = false;
    mutable bool dirty_ = true;
};

}  // namespace nb
