#pragma once
// The game in a browser page, without the page: the engine and its services, the ad overlay,
// the share sheet and keyboard play, driven by the page's events. Input runs a frame at once,
// inside the page's event handler, so that what the frame asks of the browser (a Web Share,
// a clipboard write) still happens within the player's gesture. After every frame the page is
// told when the next one is wanted (backends/common/frame_demand.h): at the next animation
// frame while anything moves, after a while when only something scheduled will change, and
// otherwise not until input comes, so an idle page asks the browser for nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/simulated_ad_service.h"
#include "backends/common/frame_demand.h"
#include "backends/common/key_map.h"
#include "backends/common/overlay_narration.h"
#include "backends/common/share_sheet.h"
#include "backends/web/canvas_repaint.h"
#include "backends/web/share_bridge.h"
#include "backends/web/viewport.h"
#include "engine/engine.h"

namespace nb::web {

using backend::Key;
using backend::KeyboardPlay;
using backend::KeyPress;
using backend::ShareSheet;

// What the page does for the game.
class PageHost {
public:
    virtual ~PageHost() = default;
    // Sizes the canvas's backing store to the viewport (which clears it).
    virtual void resizeCanvas(const Viewport& v) = 0;
    // The canvases the frames are painted on, only where they change (canvas_repaint.h).
    virtual PageCanvas& canvas() = 0;
    // Web Share, where the browser has it. A refusal comes back through WebGame::shareFailed.
    virtual bool canShare(const ShareRequest& request) = 0;
    virtual void share(const ShareRequest& request) = 0;
    // Writes the clipboard; the outcome comes back through WebGame::copyFinished.
    virtual void copyText(const std::string& text) = 0;
    virtual void playSound(std::string_view clip) = 0;
    virtual void log(std::string_view line) = 0;
    // Another scene is on screen: away from the menu the page keeps a history entry of its
    // own, so the browser's Back comes back to the game (WebGame::back) instead of leaving.
    virtual void sceneShown(std::string_view scene, bool menu) = 0;
    // The accessibility layer: the scene's buttons as JSON (backends/common/accessibility.h),
    // sent when they change; and what the game announces, for the live region and, with the
    // voice option, for speech.
    virtual void accessibleButtons(const std::string& json) { (void)json; }
    virtual void announce(std::string_view sentence, bool speak) {
        (void)sentence;
        (void)speak;
    }
    virtual bool canSpeak() { return false; }
    // When to call WebGame::animationFrame next: at the next animation frame, after
    // `next.wakeIn` seconds, or only when input comes (each call replaces the one before).
    virtual void wantFrame(const backend::FrameDemand& next) = 0;
};

struct WebGameOptions {
    GameConfig config;
    SimulatedAdOptions ads;
};

class WebGame {
public:
    WebGame(const SceneRegistry& scenes, PageHost& host, PrefStore& prefs, Random& random,
            WebGameOptions options);
    ~WebGame();

    // Builds the first scene; false when no scene has that name.
    bool start(std::string_view scene, double nowMs);

    // Page events. Times are the page clock in milliseconds.
    void resize(float cssW, float cssH, float devicePixelRatio);
    void animationFrame(double nowMs);
    // The player's pointer, in CSS pixels of the canvas (one at a time: a second one while
    // one is down is ignored). A press on the share sheet, on an ad on screen or on a test
    // banner is theirs: they act at its release. Any other goes to the game, which taps or
    // clicks at the release what the press was on, in a frame run inside the release's event
    // (so the browser counts the frame as the player's gesture: a Web Share may start in it).
    // A move with no press down is the mouse hovering.
    void pointerDown(int pointer, float cssX, float cssY);
    void pointerMove(int pointer, float cssX, float cssY);
    void pointerUp(int pointer, float cssX, float cssY, double nowMs);
    void pointerCancel(int pointer);  // the browser took the pointer away
    void pointerLeave(int pointer);   // off the canvas, or a finger lifted
    bool key(KeyPress k, double nowMs);  // true: the page should not use it
    void visibility(bool hidden, double nowMs);
    // The browser's Back, away from the menu: the scene's own way home (its pause card's
    // Home). Where a scene has none the page keeps its entry, so Back never leaves mid-run.
    void back(double nowMs);
    void shareFailed(double nowMs);              // Web Share refused: show our own sheet
    void copyFinished(bool ok, double nowMs);
    // The same picture again (fonts arrived). `layers` off: on the base canvas alone, for tests
    // comparing the page's composed layers with one canvas.
    void repaint(bool layers = true);
    // A button of the accessibility layer was activated: exactly a player's tap at the middle
    // of what it mirrors, run as a frame inside the page's event.
    void activate(const std::string& object, double nowMs);
    // The browser's focus went to a button's mirror: the game's focus ring follows.
    void focusOn(const std::string& object);
    // Where the options come from: the page's stored choices over the defaults (the browser's
    // prefers-reduced-motion); `keep` hears the choices to store whenever they change.
    void setOptions(const PlayerOptions& defaults, const std::string& stored,
                    std::function<void(const std::string&)> keep);
    // The browser's prefers-reduced-motion: the player option of that name.
    void setReducedMotion(bool reduced);
    // Something the game reads changed outside it (another tab's progress): a frame soon.
    void wake();
    // A notice of the page's waits to be read: the game's clock holds and it takes no input.
    void setNoticeShown(bool shown);
    bool noticeShown() const { return noticeShown_; }

    Engine& engine() { return *engine_; }
    SimulatedAdService& ads() { return ads_; }
    ShareSheet& sheet() { return sheet_; }
    KeyboardPlay& keyboard() { return keyboard_; }
    WebAndroidBridge& android() { return android_; }
    const Viewport& viewport() const { return view_; }
    bool paused() const { return paused_; }
    std::uint64_t framesRun() const { return frames_; }
    std::uint64_t framesPainted() const { return painted_; }
    // The list on the canvas (game, focus ring, overlays).
    const DrawList& presented() const { return repaint_.onScreen(); }

private:
    class HostAudio;
    class HostLog;
    class HostAnnouncer;

    void step(double nowMs);
    bool show(DrawList& frame);
    void wantNext(bool changed);
    void onShare(const ShareRequest& r);

    PageHost& host_;
    std::unique_ptr<HostAudio> audio_;
    std::unique_ptr<HostLog> log_;
    std::unique_ptr<HostAnnouncer> announcer_;
    SimulatedAdService ads_;
    WebAndroidBridge android_;
    ShareSheet sheet_;
    KeyboardPlay keyboard_;
    backend::OverlayNarrator narrator_;
    std::unique_ptr<Engine> engine_;
    Viewport view_;
    double last_ = -1;
    bool paused_ = false;
    bool noticeShown_ = false;
    std::optional<ShareRequest> lastShare_;
    std::string shownScene_;      // the scene last told to the page
    std::optional<int> held_;     // the pointer that is down
    bool heldByOverlay_ = false;  // the share sheet or the ads took its press
    bool sized_ = false;  // the canvas has been sized once
    std::uint64_t frames_ = 0, painted_ = 0;
    CanvasRepaint repaint_;
    DrawList list_;
    std::string buttons_;  // the accessibility layer's last list, as sent
    PlayerOptions defaults_;
    std::string storedOptions_;
    std::function<void(const std::string&)> keepOptions_;
};

}  // namespace nb::web
