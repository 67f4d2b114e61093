/*
 * Keeps a small state machine for placeholder ads: screen_ holds the one full-screen item that may
 * be up, and banners_ the strips beside it. A placement moves from known_ through loading_ to
 * ready_; show() uses up the ready entry and endVideo() queues the next load. Calls change this
 * state at once but only queue their listener notes in pending_, and tick() delivers them, so a
 * handler does not run inside the call that caused it. Nothing loads until initialize() has
 * succeeded in test mode. State changes set dirty_, which appendOverlay() clears, and drawing and
 * hit testing read the same rectangles.
 */
#include "ads/simulated_ad_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/compile.h>

#include "engine/contrast_theme.h"
#include "engine/engine.h"
#include "engine/text_fit.h"

namespace nb {

namespace {

constexpr float kBannerWidth = 360;  // half the width: the left and right placements meet, not overlap
constexpr float kBannerHeight = 64;
constexpr float kLargeHeight = 100;

// Placements not listed count as bottom, Smart among them; bannerRect() deals with Smart before it
// asks.
bool isTop(BannerPlacement p) {
    return p == BannerPlacement::TopLeft || p == BannerPlacement::TopLeftLarge ||
           p == BannerPlacement::TopRight || p == BannerPlacement::TopRightLarge;
}

bool isLarge(BannerPlacement p) {
    return p == BannerPlacement::BottomLeftLarge || p == BannerPlacement::BottomRightLarge ||
           p == BannerPlacement::TopLeftLarge || p == BannerPlacement::TopRightLarge;
}

bool isRight(BannerPlacement p) {
    return p == BannerPlacement::BottomRight || p == BannerPlacement::BottomRightLarge ||
           p == BannerPlacement::TopRight || p == BannerPlacement::TopRightLarge;
}

DrawCmd rect(float x, float y, float w, float h, Color c, float radius = 0) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Rect;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.radius = radius;
    d.color = c;
    return d;
}

// Text is centred in its box, so a caption given its control's own rectangle sits in the middle of
// it.
DrawCmd text(float x, float y, float w, float h, std::string s, float size, Color c, bool bold = false) {
    DrawCmd d;
    d.kind = DrawCmd::Kind::Text;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.text = std::move(s);
    d.fontSize = size;
    d.color = c;
    d.bold = bold;
    d.align = Align::Center;
    return d;
}

// Placeholder colours: plain greys and one warning yellow, nothing that passes for the game.
constexpr Color kPlaceholder = Color::rgb(0xe9e9e9);
constexpr Color kPlaceholderEdge = Color::rgb(0x8a8a8a);
constexpr Color kPlaceholderInk = Color::rgb(0x222222);
// Small print on a placeholder: grey, yet at 4.5:1 on it.
constexpr Color kPlaceholderNote = Color::rgb(0x5e5e5e);
constexpr Color kScreen = Color::rgb(0x2b2b2b);  // where a video would play
constexpr Color kTrack = Color::rgb(0x555555);   // the countdown bar's track
constexpr Color kTestTag = Color::rgb(0xffd400);
// Opaque: nothing of the game (a fail panel's title) shows through a video or a card.
constexpr Color kCurtain = Color::rgb(0x000000);
constexpr Color kControl = Color::rgb(0xffffff);

}  // namespace

// testMode_ reads options_, which works because options_ is declared first in the class and so is
// initialised first. The placements are only noted here; initialize() starts their loading.
SimulatedAdService::SimulatedAdService(SimulatedAdOptions options)
    : options_(std::move(options)), testMode_(options_.testMode) {
    for (auto& p : options_.placements) known_.insert(p);
}

// Smart needs its own branch: the three helpers all answer false for it and would make it a small
// banner at the bottom left. For the rest, BottomRightLarge gives x = kRefWidth - 360, y =
// kRefHeight - 100 and a size of 360 by 100.
SimulatedAdService::Rect SimulatedAdService::bannerRect(BannerPlacement p) {
    if (p == BannerPlacement::Smart) return {0, kRefHeight - kLargeHeight, kRefWidth, kLargeHeight};
    const float h = isLarge(p) ? kLargeHeight : kBannerHeight;
    const float x = isRight(p) ? kRefWidth - kBannerWidth : 0;
    const float y = isTop(p) ? 0 : kRefHeight - h;
    return {x, y, kBannerWidth, h};
}

// Large text: the control grows with its caption.
SimulatedAdService::Rect SimulatedAdService::skipRect(bool large) {
    // Both sizes end at x = 688 (428 + 260 and 508 + 180), so the larger control grows to the left
    // and downwards.
    return large ? Rect{428, 40, 260, 100} : Rect{508, 40, 180, 72};
}
SimulatedAdService::Rect SimulatedAdService::closeRect(bool large) { return skipRect(large); }

SimulatedAdService::Rect SimulatedAdService::controlRect() const {
    switch (screen_) {
        case Screen::Video: return skipRect(largeText_);
        case Screen::Interstitial: return closeRect(largeText_);
        case Screen::None: break;
    }
    return {};
}

// Widens the drawn control evenly about its centre: if the minimum is 8 more than the height, the
// area starts 4 higher and ends 4 lower. A control already big enough keeps its rectangle.
SimulatedAdService::Rect SimulatedAdService::controlArea() const {
    const Rect r = controlRect();
    // The empty rectangle must stay empty; grown to the minimum it would become a live target
    // around the origin.
    if (r.w <= 0) return r;
    const float w = std::max(r.w, Engine::kMinTarget), h = std::max(r.h, Engine::kMinTarget);
    return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

// Asking for the look already in force costs no redraw. A change of text size also moves the
// control's press area, since controlRect() reads largeText_.
void SimulatedAdService::setLook(bool highContrast, bool largeText) {
    if (highContrast == highContrast_ && largeText == largeText_) return;
    highContrast_ = highContrast;
    largeText_ = largeText;
    changed();
}

// Every change of screen goes through here, so the focus ring starts hidden on each new screen and
// no old ring carries over.
void SimulatedAdService::showScreen(Screen s) {
    screen_ = s;
    ring_ = false;
    changed();
}

// While a screen is up every key is taken, even one that changes nothing, so the game behind does
// not react to it.
bool SimulatedAdService::handleKey(Key k) {
    if (screen_ == Screen::None) return false;
    switch (k) {
        case Key::Back: return handleBack();
        case Key::Move:
            // There is just one control to focus, so a further Move finds the ring shown and asks
            // for no redraw.
            if (!ring_) changed();
            ring_ = true;
            return true;
        case Key::Press:
            // The first Press only reveals the ring. A player hammering a key as the video starts
            // does not skip it, and lose the reward, before seeing what the key will do.
            if (!ring_) {
                ring_ = true;
                changed();
                return true;
            }
            if (screen_ == Screen::Video)
                endVideo(ShowResult::Skipped);
            else
                showScreen(Screen::None);
            return true;
    }
    return true;
}

void SimulatedAdService::focusControl() {
    if (screen_ == Screen::None || ring_) return;
    ring_ = true;
    changed();
}

void SimulatedAdService::showBanner(BannerPlacement p) {
    // The set reports whether the banner was new, so showing it twice marks one change. In live
    // mode banners are recorded too, but appendOverlay() and handlePointer() pass over them.
    if (banners_.insert(p).second) changed();
}

void SimulatedAdService::hideBanner(BannerPlacement p) {
    if (banners_.erase(p)) changed();
}

void SimulatedAdService::showInterstitial() {
    // Live mode has no network to fill it; a card over a video would hide the video.
    if (!testMode_ || screen_ != Screen::None) return;
    showScreen(Screen::Interstitial);
}

// After a success further calls are ignored. A bad id leaves initialized_ false, so the game may
// call again with a good one.
void SimulatedAdService::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    if (!validAdGameId(gameId)) {
        notify([gameId](AdListener& l) {
            l.onAdError(fmt::format(FMT_COMPILE("initialisation failed: game id \"{}\" is not seven digits"), gameId));
        });
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    // The game may ask for test mode (it always does), but a live build stays live: with no
    // network behind it, a placeholder would pretend to be an ad.
    testMode_ = options_.testMode && testMode;
    changed();
    if (!testMode_) {
        notify([](AdListener& l) { l.onAdError("live mode: this build has no ad network, nothing will load"); });
        return;
    }
    // The configured placements all get the same due time and come ready in the set's sorted
    // order. Loading does not touch known_, so the loop over it stays valid.
    for (const auto& p : known_) startLoading(p);
}

void SimulatedAdService::addListener(AdListener& listener, Lifetime lifetime) {
    // Expired entries go first: a new listener may sit at the address of one that is gone, and the
    // check below would take it for already registered.
    std::erase_if(listeners_, [](const Entry& e) { return e.life.expired(); });
    for (const auto& e : listeners_)
        if (e.listener == &listener) return;  // once is enough: no double notifications
    listeners_.push_back({&listener, std::move(lifetime)});
}

// Notes a placement the first time it is named. Before initialisation that is all, as initialize()
// will load everything in known_; afterwards, in test mode, loading starts at once.
void SimulatedAdService::know(const std::string& placement) {
    if (!known_.insert(placement).second) return;
    if (initialized_ && testMode_) startLoading(placement);
}

// Asking has an effect: the first question about an unknown placement starts its loading, so false
// now can become true on a later call.
bool SimulatedAdService::isReady(const std::string& placement) {
    know(placement);
    return ready_.count(placement) != 0;
}

void SimulatedAdService::show(const std::string& placement) {
    know(placement);
    std::string why;
    // The first reason that applies is the one reported. In live mode nothing enters ready_, so an
    // initialised live service ends at the last of them.
    if (screen_ != Screen::None)
        why = "another advertisement is showing";
    else if (!initialized_)
        why = "the ad service is not initialised";
    else if (!ready_.count(placement))
        why = fmt::format(FMT_COMPILE("no video loaded for \"{}\""), placement);
    if (!why.empty()) {
        // A refused show still gets its onAdFinished, with Failed, after the error; a game waiting
        // for the outcome is not left hanging.
        notify([why](AdListener& l) { l.onAdError(why); });
        notify([placement](AdListener& l) { l.onAdFinished(placement, ShowResult::Failed); });
        return;
    }
    // One load pays for one showing. The placement has to leave ready_ here, or startLoading() at
    // the end of the video would return early and announce no new one.
    ready_.erase(placement);
    showScreen(Screen::Video);
    playing_ = placement;
    videoLeft_ = options_.videoSeconds;
    // The request to fail is used up only by a video that really starts; a refused show() leaves
    // it set for the next.
    failing_ = std::exchange(failNext_, false);
    notify([placement](AdListener& l) { l.onAdStarted(placement); });
}

// A placement is in loading_ or ready_ at most once, so repeated requests bring a single onAdReady
// and do not push back its due time.
void SimulatedAdService::startLoading(const std::string& placement) {
    for (const auto& l : loading_)
        if (l.placement == placement) return;
    if (ready_.count(placement)) return;
    // Kept in the order the delays run out, a placement after those due at the same time.
    const double readyAt = clock_ + options_.readyDelay;
    const auto after =
        std::find_if(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.readyAt > readyAt; });
    loading_.insert(after, {placement, readyAt});
}

// The common end of finished, skipped and failed videos. The name is moved out of playing_ into a
// local first, as both the note and the reload need it after the state is cleared. The note is
// queued before the reload, so listeners hear of the end before the placement is ready again, even
// with a delay of 0.
void SimulatedAdService::endVideo(ShowResult result) {
    const std::string placement = std::exchange(playing_, {});
    showScreen(Screen::None);
    videoLeft_ = 0;
    failing_ = false;
    notify([placement, result](AdListener& l) { l.onAdFinished(placement, result); });
    startLoading(placement);  // the next video of this placement
}

void SimulatedAdService::notify(Note note) { pending_.push_back(std::move(note)); }

void SimulatedAdService::tick(double realSeconds) {
    // Written as a negated comparison because NaN compares false with everything; realSeconds <= 0
    // would let it through and spoil clock_ for good.
    if (!(realSeconds > 0)) realSeconds = 0;  // negative or NaN: the clock stands still
    clock_ += realSeconds;

    if (screen_ == Screen::Video) {
        videoLeft_ -= realSeconds;
        changed();
        // A failing video breaks off halfway: with 5 seconds, once 2.5 or less are left. This test
        // comes before the normal end, so one long tick past both points still fails it.
        if (failing_ && videoLeft_ <= options_.videoSeconds / 2) {
            notify([](AdListener& l) { l.onAdError("the test video broke off"); });
            endVideo(ShowResult::Failed);
        } else if (videoLeft_ <= 0) {
            endVideo(ShowResult::Finished);
        }
    }

    // Placements come ready in the order their delays run out (loading_ is kept in that order).
    while (!loading_.empty() && loading_.front().readyAt <= clock_ + 1e-9) {
        // The name is copied because the erase on the next line destroys the entry it came from.
        const std::string placement = loading_.front().placement;
        loading_.erase(loading_.begin());
        ready_.insert(placement);
        notify([placement](AdListener& l) { l.onAdReady(placement); });
    }

    // Deliver what is due now; anything a listener causes waits for the next tick.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& note : batch) {
        // Copied afresh for each note, so a listener added by one handler already hears the next
        // note of this batch. Lifetimes are tested just before each call, since an earlier handler
        // may have ended another listener.
        const auto listeners = listeners_;  // a listener may register another
        for (const auto& e : listeners)
            if (!e.life.expired()) note(*e.listener);
    }
    std::erase_if(listeners_, [](const Entry& e) { return e.life.expired(); });
}

// Tests the full-screen item before the banners, because it covers them. Skipping only queues its
// note here; listeners hear of it in the next tick().
bool SimulatedAdService::handlePointer(Vec2 p) {
    switch (screen_) {
        case Screen::Video:
            if (controlArea().contains(p)) endVideo(ShowResult::Skipped);
            return true;  // nothing reaches the game while a video plays
        case Screen::Interstitial:
            if (controlArea().contains(p)) showScreen(Screen::None);
            return true;
        case Screen::None:
            break;
    }
    // Banners are drawn in test mode only, so in live mode a recorded one must not swallow taps on
    // an area that looks empty.
    if (!testMode_) return false;
    for (BannerPlacement b : banners_)
        if (bannerRect(b).contains(p)) return true;  // a tap on a test banner goes nowhere
    return false;
}

bool SimulatedAdService::handleBack() {
    switch (screen_) {
        case Screen::Interstitial:
            showScreen(Screen::None);
            return true;
        case Screen::Video:
            return true;  // a rewarded video ends by its countdown or its skip control
        case Screen::None:
            break;
    }
    return false;
}

bool SimulatedAdService::needsRedraw() const {
    // A playing video redraws on each turn for its countdown, and waiting notes count because
    // their handlers may change what is shown.
    return dirty_ || screen_ == Screen::Video || !pending_.empty();
}

// Zero asks for another turn at once, for notes to deliver or a video to advance. Otherwise the
// nearest load decides: with the clock at 10 and loads due at 10.4 and 11.5 the answer is 0.4. An
// overdue load gives 0, not a negative time.
std::optional<double> SimulatedAdService::wakeIn() const {
    if (!pending_.empty() || screen_ == Screen::Video) return 0.0;
    std::optional<double> next;
    for (const auto& l : loading_) {
        const double in = std::max(0.0, l.readyAt - clock_);
        if (!next || in < *next) next = in;
    }
    return next;
}

void SimulatedAdService::appendOverlay(DrawList& list) const {
    dirty_ = false;
    // Marks where the overlay's commands begin, so the high-contrast theme at the end is applied
    // from here and not from the game's part of the list.
    const std::size_t first = list.size();
    // Large text: every word half as large again.
    const float k = largeText_ ? 1.5f : 1.0f;
    if (testMode_) {
        for (BannerPlacement b : banners_) {
            const Rect r = bannerRect(b);
            list.push_back(rect(r.x, r.y, r.w, r.h, kPlaceholderEdge));
            list.push_back(rect(r.x + 2, r.y + 2, r.w - 4, r.h - 4, kPlaceholder));
            // The tag grows less than its word, to 86.4 by 37.8 while the type goes from 18 to 27,
            // which leaves more of the 360 for the name.
            const float tagW = 64 * std::min(k, 1.35f), tagH = 28 * std::min(k, 1.35f);
            list.push_back(rect(r.x + 10, r.y + (r.h - tagH) / 2, tagW, tagH, kTestTag, 6));
            list.push_back(text(r.x + 10, r.y + (r.h - tagH) / 2, tagW, tagH, "TEST", 18 * k, kPlaceholderInk, true));
            // The placement's name on one line; in large text a shorter line where the long one
            // would have to shrink.
            DrawCmd name = text(r.x + tagW + 16, r.y, r.w - tagW - 26, r.h, fmt::format(FMT_COMPILE("Test ad: {} banner"), placementName(b)),
                                22 * k, kPlaceholderInk);
            if (largeText_ && shrunkFontSize(name.text, name.fontSize, false, {name.w, name.h}) < name.fontSize)
                name.text = "Test ad";
            // Runs for either wording, so the text chosen above is still fitted to its box if it
            // is too wide.
            name.fontSize = shrunkFontSize(name.text, name.fontSize, false, {name.w, name.h});
            name.oneLine = true;
            list.push_back(std::move(name));
        }
    }
    if (screen_ != Screen::None) appendScreen(list);
    if (highContrast_) applyHighContrast(list, first);
}

// Expects a screen to be up. Later commands lie over earlier ones, so the order is curtain, ring,
// content and, last, the control.
void SimulatedAdService::appendScreen(DrawList& list) const {
    const bool large = largeText_;
    list.push_back(rect(0, 0, kRefWidth, kRefHeight, kCurtain));
    const Rect c = controlRect();
    if (ring_) {
        // The focus ring: a white band a little outside the control, the curtain between.
        constexpr float gap = 7, t = 5;
        // Two filled shapes make the band. For a control at 508, 40 of 180 by 72, the white one is
        // 204 by 96 at 496, 28 and the black one 194 by 86 at 501, 33; the control drawn later
        // fills the middle.
        list.push_back(rect(c.x - gap - t, c.y - gap - t, c.w + 2 * (gap + t), c.h + 2 * (gap + t), kControl,
                            c.h / 2 + gap + t));
        list.push_back(rect(c.x - gap, c.y - gap, c.w + 2 * gap, c.h + 2 * gap, kCurtain, c.h / 2 + gap));
    }
    if (screen_ == Screen::Interstitial) {
        if (!large) {
            list.push_back(rect(60, 260, 600, 700, kPlaceholder, 28));
            list.push_back(rect(260, 330, 200, 48, kTestTag, 10));
            list.push_back(text(260, 330, 200, 48, "TEST", 28, kPlaceholderInk, true));
            list.push_back(text(60, 420, 600, 70, "Test interstitial", 48, kPlaceholderInk, true));
            list.push_back(text(60, 520, 600, 40, "A full-screen advertisement", 28, kPlaceholderInk));
            list.push_back(text(60, 560, 600, 40, "would show here.", 28, kPlaceholderInk));
            list.push_back(text(60, 860, 600, 40, "No real ad: test mode", 24, kPlaceholderNote));
        } else {
            list.push_back(rect(40, 200, 640, 860, kPlaceholder, 28));
            list.push_back(rect(240, 240, 240, 72, kTestTag, 10));
            list.push_back(text(240, 240, 240, 72, "TEST", 42, kPlaceholderInk, true));
            list.push_back(text(60, 340, 600, 190, "Test interstitial", 72, kPlaceholderInk, true));
            list.push_back(text(80, 560, 560, 200, "A full-screen advertisement would show here.", 42, kPlaceholderInk));
            list.push_back(text(60, 960, 600, 60, "No real ad: test mode", 36, kPlaceholderNote));
        }
        list.push_back(rect(c.x, c.y, c.w, c.h, kControl, c.h / 2));
        list.push_back(text(c.x, c.y, c.w, c.h, "Close  X", large ? 42 : 28, kPlaceholderInk, true));
        return;
    }

    // The rewarded test video.
    const double left = std::max(0.0, videoLeft_);
    // Rounded up, so the count shows 1 until the time is gone: 4.2 left reads 5. The tiny
    // subtraction keeps a rounding error just above 4 from reading 5.
    const int seconds = int(std::ceil(left - 1e-9));
    // The share played, from 0 to 1: with 3.75 of 5 seconds left it is 0.25, a bar 140 wide of
    // 560. A video length of 0 counts as done, which avoids the division.
    const float done = options_.videoSeconds > 0 ? float(1.0 - left / options_.videoSeconds) : 1.0f;
    const std::string placement = fmt::format(FMT_COMPILE("Rewarded placement \"{}\""), playing_);
    const std::string reward = fmt::format(FMT_COMPILE("Reward in {} s"), seconds);
    if (!large) {
        list.push_back(rect(260, 170, 200, 48, kTestTag, 10));
        list.push_back(text(260, 170, 200, 48, "TEST", 28, kPlaceholderInk, true));
        list.push_back(text(40, 240, 640, 70, "Test video", 52, kControl, true));
        list.push_back(text(40, 316, 640, 40, placement, 26, kPlaceholder));
        list.push_back(rect(50, 400, 620, 380, kScreen, 24));
        list.push_back(text(50, 400, 620, 380, "No real ad: test mode", 30, kPlaceholder));
        list.push_back(text(40, 820, 640, 60, reward, 44, kControl, true));
        list.push_back(rect(80, 910, 560, 16, kTrack, 8));
        if (done > 0) list.push_back(rect(80, 910, 560 * std::clamp(done, 0.0f, 1.0f), 16, kTestTag, 8));
        list.push_back(text(40, 950, 640, 40, "Skip and there is no reward", 24, kPlaceholder));
    } else {
        list.push_back(rect(240, 170, 240, 72, kTestTag, 10));
        list.push_back(text(240, 170, 240, 72, "TEST", 42, kPlaceholderInk, true));
        list.push_back(text(40, 260, 640, 100, "Test video", 78, kControl, true));
        list.push_back(text(40, 366, 640, 110, placement, 39, kPlaceholder));
        list.push_back(rect(50, 490, 620, 330, kScreen, 24));
        list.push_back(text(50, 490, 620, 330, "No real ad: test mode", 45, kPlaceholder));
        list.push_back(text(40, 850, 640, 90, reward, 66, kControl, true));
        list.push_back(rect(80, 960, 560, 16, kTrack, 8));
        if (done > 0) list.push_back(rect(80, 960, 560 * std::clamp(done, 0.0f, 1.0f), 16, kTestTag, 8));
        list.push_back(text(40, 996, 640, 100, "Skip and there is no reward", 36, kPlaceholder));
    }
    list.push_back(rect(c.x, c.y, c.w, c.h, kControl, c.h / 2));
    list.push_back(text(c.x, c.y, c.w, c.h, "Skip  >>", large ? 42 : 28, kPlaceholderInk, true));
}

}  // namespace nb
