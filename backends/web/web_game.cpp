#include "backends/web/web_game.h"

#include "game/state/modes.h"

#include <algorithm>
#include <utility>

#include "backends/common/accessibility.h"
#include "backends/common/damage.h"
#include "platform/palette.h"

namespace nb::web {

class WebGame::HostAudio final : public Audio {
public:
    explicit HostAudio(PageHost& h) : host_(h) {}
    void play(const AudioSource& source) override {
        if (!muted_) host_.playSound(source.clip);
    }
    bool muted() const override { return muted_; }
    void setMuted(bool muted) override { muted_ = muted; }

private:
    PageHost& host_;
    bool muted_ = false;
};

class WebGame::HostLog final : public Log {
public:
    explicit HostLog(PageHost& h) : host_(h) {}
    void write(std::string_view line) override { host_.log(line); }

private:
    PageHost& host_;
};

class WebGame::HostAnnouncer final : public Announcer {
public:
    HostAnnouncer(PageHost& h, const PlayerOptionsService& o) : host_(h), options_(o) {}
    void announce(std::string_view sentence) override {
        host_.announce(sentence, options_.get().voice && canSpeak());
    }
    bool canSpeak() const override { return host_.canSpeak(); }

private:
    PageHost& host_;
    const PlayerOptionsService& options_;
};

WebGame::WebGame(const SceneRegistry& scenes, PageHost& host, PrefStore& prefs, Random& random,
                 WebGameOptions options)
    : host_(host),
      audio_(std::make_unique<HostAudio>(host)),
      log_(std::make_unique<HostLog>(host)),
      ads_(options.ads),
      android_([this](const ShareRequest& r) { onShare(r); }),
      // The page answers through copyFinished once the browser has.
      sheet_([this](const std::string& text) -> std::optional<bool> {
          host_.copyText(text);
          return std::nullopt;
      }),
      keyboard_(sheet_) {
    android_.onIgnored = [this](const std::string& what) { host_.log("android: ignored " + what); };
    PlatformInfo info;
    info.android = false;  // no back key in a browser
    engine_ = std::make_unique<Engine>(EngineDeps{prefs, ads_, android_, random, *log_, *audio_}, scenes,
                                       std::move(options.config), info);
    announcer_ = std::make_unique<HostAnnouncer>(host_, engine_->playerOptions());
    engine_->setAnnouncer(announcer_.get());
    // A browser tab cannot close itself; the game's quit only shows in the console.
    engine_->onQuit = [this] { host_.log("quit requested (ignored in a browser)"); };
}

WebGame::~WebGame() = default;

bool WebGame::start(std::string_view scene, double nowMs) {
    if (!engine_->loadNow(scene)) {
        DrawList nothing;
        show(nothing);  // the canvas takes the page's colour under the notice that says why
        return false;
    }
    last_ = nowMs;
    step(nowMs);
    return true;
}

void WebGame::resize(float cssW, float cssH, float dpr) {
    const Viewport v = Viewport::fit(cssW, cssH, dpr);
    if (v == view_ && sized_) return;
    view_ = v;
    sized_ = true;
    engine_->platform().screenWidth = v.pixelW;
    engine_->platform().screenHeight = v.pixelH;
    host_.resizeCanvas(v);
    // A resized canvas is blank until drawn again: draw at once, not at the next frame. Before
    // the first frame there is nothing to draw again; that frame paints the whole canvas.
    repaint_.invalidate();
    if (painted_ > 0) {
        list_ = repaint_.onScreen();
        show(list_);
    }
    wake();  // the scene may lay itself out for the new shape
}

void WebGame::animationFrame(double nowMs) {
    if (paused_) return;
    step(nowMs);
}

void WebGame::step(double nowMs) {
    double dt = last_ < 0 ? 0 : (nowMs - last_) / 1000.0;
    if (!(dt > 0)) dt = 0;  // an event can carry an earlier time than the frame before it
    last_ = std::max(last_, nowMs);
    ads_.tick(dt);
    engine_->frame(dt);
    ++frames_;
    // The overlays look as the player chose, like the game under them.
    const backend::OverlayLook look = backend::overlayLook(engine_->playerOptions().get());
    sheet_.setLook(look);
    ads_.setLook(look.highContrast, look.largeText);
    narrator_.after(sheet_, ads_, *announcer_);
    if (engine_->sceneName() != shownScene_) {
        shownScene_ = engine_->sceneName();
        host_.sceneShown(shownScene_, shownScene_ == scene::MainMenu);
    }
    keyboard_.refresh(*engine_);

    if (const std::string json = backend::toJson(backend::accessibleInputs(*engine_, sheet_, ads_)); json != buttons_) {
        buttons_ = json;
        host_.accessibleButtons(buttons_);
    }

    list_ = engine_->drawList();
    keyboard_.appendRing(*engine_, list_, ads_.blocksInput());
    ads_.appendOverlay(list_);
    sheet_.append(list_);
    // Most frames of a quiz draw the same picture; the canvas is left alone then, and only
    // what changed is painted otherwise.
    wantNext(show(list_));
}

bool WebGame::show(DrawList& frame) {
    if (!repaint_.show(frame, view_, palette::kInk, host_.canvas())) return false;
    ++painted_;
    return true;
}

void WebGame::wantNext(bool changed) {
    if (paused_) return;  // a hidden page runs nothing; showing it again runs a frame
    host_.wantFrame(backend::frameDemand(*engine_, ads_, changed));
}

void WebGame::wake() {
    if (!paused_) host_.wantFrame({.everyFrame = true, .wakeIn = std::nullopt});
}

void WebGame::pointerDown(int pointer, float cssX, float cssY) {
    if (paused_ || held_) return;
    const Vec2 p = view_.cssToRef(cssX, cssY);
    keyboard_.hide();
    held_ = pointer;
    // A test banner takes a press with no other effect, so asking at the press is safe.
    heldByOverlay_ = noticeShown_ || sheet_.isOpen() || ads_.blocksInput() || ads_.handlePointer(p);
    if (!heldByOverlay_ && view_.contains(p)) {
        engine_->pointerDown(pointer, p);
        wake();  // the press shows at the next frame
    }
}

void WebGame::pointerMove(int pointer, float cssX, float cssY) {
    if (paused_ || (held_ && (*held_ != pointer || heldByOverlay_))) return;
    const Vec2 p = view_.cssToRef(cssX, cssY);
    if (!held_ && engine_->hitTest(p) == engine_->hoveredObject()) return;  // no change to show
    engine_->pointerMove(pointer, p);
    wake();
}

void WebGame::pointerUp(int pointer, float cssX, float cssY, double nowMs) {
    if (paused_ || !held_ || *held_ != pointer) return;
    const Vec2 p = view_.cssToRef(cssX, cssY);
    const bool overlay = heldByOverlay_;
    held_.reset();
    heldByOverlay_ = false;
    if (noticeShown_) {
        // The notice's OK is the page's; the game takes nothing.
    } else if (overlay) {
        if (!sheet_.handlePointer(p)) ads_.handlePointer(p);
    } else {
        engine_->pointerUp(pointer, p);
    }
    step(nowMs);
}

void WebGame::pointerCancel(int pointer) {
    if (!held_ || *held_ != pointer) return;
    if (!heldByOverlay_) {
        engine_->pointerCancel(pointer);
        wake();
    }
    held_.reset();
    heldByOverlay_ = false;
}

void WebGame::pointerLeave(int pointer) {
    engine_->pointerLeave(pointer);
    wake();
}

bool WebGame::key(KeyPress k, double nowMs) {
    if (paused_ || noticeShown_) return false;  // the page's own keys reach the notice
    // While a video or an interstitial is up, the game behind it takes nothing.
    const bool used = keyboard_.key(*engine_, k, ads_);
    step(nowMs);
    return used;
}

void WebGame::visibility(bool hidden, double nowMs) {
    if (hidden == paused_) return;
    if (hidden && held_) pointerCancel(*held_);  // its release will not come here
    paused_ = hidden;
    engine_->setPaused(hidden);
    if (!hidden) {
        // Time spent away is not game time: start the clock again from now.
        last_ = nowMs;
        step(nowMs);
    }
}

void WebGame::back(double nowMs) {
    if (paused_) return;
    if (!backend::leaveToMenu(*engine_)) {
        host_.sceneShown(engine_->sceneName(), false);  // stay: the page takes its entry again
        return;
    }
    step(nowMs);
}

void WebGame::onShare(const ShareRequest& r) {
    lastShare_ = r;
    // Web Share only works from within the player's gesture, which this frame still is.
    if (host_.canShare(r))
        host_.share(r);
    else
        sheet_.open(r, keyboard_.keyboardInUse());
}

void WebGame::shareFailed(double nowMs) {
    // The request of the last share is what the bridge handed over; the sheet keeps it.
    if (!lastShare_) return;
    sheet_.open(*lastShare_, false);
    step(nowMs);
}

void WebGame::setNoticeShown(bool shown) {
    noticeShown_ = shown;
    engine_->setHostHeld(shown);
    if (shown && held_) pointerCancel(*held_);
    wake();  // the clock goes on from the next frame
}

void WebGame::setReducedMotion(bool reduced) {
    // The browser's wish is the default; a choice the player made on the Options screen wins.
    defaults_.reducedMotion = reduced;
    engine_->playerOptions().set(readOptionLines(storedOptions_, defaults_));
    wake();
}

void WebGame::setOptions(const PlayerOptions& defaults, const std::string& stored,
                         std::function<void(const std::string&)> keep) {
    defaults_ = defaults;
    storedOptions_ = stored;
    keepOptions_ = std::move(keep);
    engine_->playerOptions().onChange = [this](const PlayerOptions& o) {
        storedOptions_ = writeOptionLines(o, defaults_);
        if (keepOptions_) keepOptions_(storedOptions_);
    };
    std::string problems;
    engine_->playerOptions().set(readOptionLines(stored, defaults_, &problems));
    if (!problems.empty()) host_.log("stored options: skipped " + problems);
}

void WebGame::activate(const std::string& object, double nowMs) {
    if (paused_ || held_) return;
    for (const backend::AccessibleInput& in : backend::accessibleInputs(*engine_, sheet_, ads_)) {
        if (in.object != object || !in.pressable) continue;
        const Vec2 at = view_.refToCss(in.rect.center());
        constexpr int kMirror = -1;  // a pointer id no browser uses
        pointerDown(kMirror, at.x, at.y);
        pointerUp(kMirror, at.x, at.y, nowMs);
        return;
    }
}

// Also called while a frame runs (the page re-points a focused mirror): it only moves the
// ring, which the next frame draws (asked for here when no frame runs).
void WebGame::focusOn(const std::string& object) {
    if (!backend::focusOverlay(sheet_, ads_, object)) keyboard_.focusOn(*engine_, object);
    wake();
}

void WebGame::repaint(bool layers) {
    repaint_.useLayers(layers);
    repaint_.fontsChanged();
    list_ = repaint_.onScreen();
    show(list_);
}

void WebGame::copyFinished(bool ok, double nowMs) {
    sheet_.copyFinished(ok);
    step(nowMs);
}

}  // namespace nb::web
