#pragma once
// One run of the desktop game, whatever shows it (the window or a screenshot): the platform
// parts the engine is made with, the engine, and what the backend draws over it (notices, the
// focus ring, the share sheet).
#include <memory>
#include <optional>
#include <string>

#include "ads/simulated_ad_service.h"
#include "app/desktop/command_line.h"
#include "app/desktop/game_log.h"
#include "app/desktop/local_clock.h"
#include "app/desktop/settings.h"
#include "backends/common/key_map.h"
#include "backends/common/overlay_narration.h"
#include "backends/common/share_sheet.h"
#include "backends/sdl/overlays.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/share_bridge.h"
#include "backends/sdl/speech.h"
#include "backends/sdl/viewport.h"
#include "app/desktop/store_opening.h"
#include "engine/engine.h"
#include "platform/random.h"
#include "platform/scene_builder.h"

namespace nb::desktop {

// What the backend draws over the game, topmost last, and the keys that reach them.
struct Overlays {
    explicit Overlays(backend::ShareSheet::Copy copy) : sheet(std::move(copy)), keys(sheet) {}
    Overlays(const Overlays&) = delete;  // the keys hold on to this sheet
    Overlays& operator=(const Overlays&) = delete;
    sdl::NoticeBanner banner;
    backend::ShareSheet sheet;
    backend::KeyboardPlay keys;  // the focus ring, and the sheet's keys while it is open
};

class Session {
public:
    Session(const CommandLine& options, const Settings& settings, const SceneRegistry& scenes);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const CommandLine& options() const { return options_; }
    const Settings& settings() const { return settings_; }
    const SceneRegistry& scenes() const { return scenes_; }
    // --scene, else the main menu.
    std::string startScene() const;

    // The progress store (or another store in its place), then the engine on it for an output
    // of that many pixels, drawing from the session's random and logging to its log unless
    // given others.
    void openStore();
    // A copy in memory of what the progress store holds: the run changes nothing on disk.
    void openStoreCopy();
    void useStore(std::unique_ptr<PrefStore> store) {
        stores_ = {};
        stores_.prefs = std::move(store);
    }
    PrefStore& store() { return *stores_.prefs; }
    // The progress file, empty while progress is in memory only; exports go beside it.
    const std::string& storePath() const { return stores_.path; }
    Engine& makeEngine(int outputW, int outputH) { return makeEngine(outputW, outputH, random_, log_); }
    Engine& makeEngine(int outputW, int outputH, Random& random, Log& log);
    bool hasEngine() const { return engine_ != nullptr; }
    Engine& engine() { return *engine_; }
    void dropEngine() { engine_.reset(); }
    // One frame of `dt` real seconds: the ad service's clock first (its notifications run in
    // the frame's order), then the engine's frame. While the player is away no time passes:
    // the frame still runs (a scene load shows), on a delta of 0.
    void frame(double dt) {
        if (away_ || backFromAway_) dt = 0;  // the time away is not the game's, to the last frame
        backFromAway_ = false;
        // A notice of the backend's holds the game's clock until it is read.
        engine_->setHostHeld(overlays_.banner.visible());
        ads_.tick(dt);
        engine_->frame(dt);
    }
    // The window is hidden or another window has the focus: the application is paused (the
    // engine is told) and its clock stops until the player is back.
    void setAway(bool away);
    bool away() const { return away_; }

    // The window game keeps the Options screen's choices (options.txt); screenshots and
    // scripts change nothing on disk.
    void keepOptions();

    Overlays& overlays() { return overlays_; }
    const Overlays& overlays() const { return overlays_; }
    sdl::SdlAudio& audio() { return audio_; }
    bool muted() const { return audio_.muted(); }
    SimulatedAdService& ads() { return ads_; }

    // The player's pointer at a reference point: the mouse is kMousePointer, a finger any
    // other number. A press goes to the overlays first (they act on it and keep the rest of
    // that press), else to the game, which acts on the release. Each returns whether the
    // picture may change, so a frame is due.
    static constexpr int kMousePointer = 0;
    bool pointerDown(int pointer, Vec2 ref, const sdl::Viewport& viewport);
    bool pointerMove(int pointer, Vec2 ref);
    bool pointerUp(int pointer, Vec2 ref);
    // The pointer is gone: a finger lifted (no hover stays), the mouse left the window.
    bool pointerLeave(int pointer);
    // The window lost the pointer's press (focus went elsewhere): it ends, acting on nothing.
    bool pointerCancel();
    void toggleMute();
    // After each frame of `engine`: overlays follow the scene (the speaker off its buttons).
    void afterFrame(Engine& engine);
    // The frame to show: the engine's draw list with the overlays on top. The ad service's
    // overlay belongs to this session's engine only.
    void compose(Engine& engine, DrawList& out) const;

private:
    void tellStore(const std::string& text);  // on standard error and in the notice banner

    const CommandLine& options_;
    const Settings& settings_;
    const SceneRegistry& scenes_;

    SeededRandom random_;
    LocalClock clock_;
    GameLog log_;
    Overlays overlays_;
    sdl::DesktopAndroidBridge android_;
    sdl::SdlAudio audio_;
    SimulatedAdService ads_;
    ProgressStores stores_;
    std::unique_ptr<Exporter> exporter_;
    // The voice outlives the engine that announces through it.
    sdl::Voice voice_{sdl::loadSpeechDispatcher()};
    std::unique_ptr<sdl::VoiceAnnouncer> announcer_;
    std::unique_ptr<Engine> engine_;
    std::string spokenFocus_;  // the focused button the voice last named
    backend::OverlayNarrator narrator_;  // the voice says the share sheet and ads as they open
    std::optional<int> held_;     // the pointer that is down
    bool heldByOverlay_ = false;  // an overlay took its press
    bool away_ = false;
    bool backFromAway_ = false;
    PlayerOptions defaults_;  // the settings file's values (and the flags)
    PlayerOptions start_;     // with the Options screen's choices
};

}  // namespace nb::desktop
