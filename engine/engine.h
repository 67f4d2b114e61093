#pragma once
// Our 2D engine: owns the scene, runs the frame contract, and implements the platform
// interfaces that depend on it. It makes no OS, window or file calls.
//
// One frame, given a real delta dt:
//  1. A scene load requested last frame has already taken effect (step 10).
//  2. Behaviours created or activated since the last frame get their start handler, in
//     creation order, before any other handler of theirs.
//  3. Game delta = min(dt, 1/3 s) x time scale, or 0 while held by the scene or the host
//     (negative or NaN dt counts as 0); the unscaled delta is min(dt, 1/3 s) alone. Fixed
//     steps of 0.02 s of game time run from an accumulator, at most kMaxFixedSteps.
//  4. Input of this frame: back key, then taps, clicks and pointer events in the order they
//     came. A pointer press and its release on the same target act at the release.
//  5. Frame handlers of all active, started behaviours, in creation order.
//  6. Scheduled named calls and waiting routines whose game time has come (a delay of 0
//     runs here, after the handler that scheduled it has returned).
//  7. Tweens advance on game time.
//  8. The draw list is built from the scene.
//  9. End-of-frame waits resume (they ignore the time scale).
// 10. A scene load requested during the frame takes effect: the old scene's behaviours are
//     destroyed with all they scheduled; the new scene is built and its creation hooks run.
// Removing a component destroys it at once: no further calls, its scheduled work dropped.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/scheduler.h"
#include "engine/session_state.h"
#include "engine/tweens.h"
#include "platform/scene_builder.h"

namespace nb {

// Services the engine does not implement itself.
struct EngineDeps {
    PrefStore& prefs;
    AdService& ads;
    AndroidBridge& android;
    Random& random;
    Log& log;
    Audio& audio;
};

struct PlatformInfo {
    bool android = false;
    int screenWidth = 720;
    int screenHeight = 1280;
};

class Engine final : public SceneLoader,
                     public Time,
                     public Input,
                     public App,
                     public World,
                     public ObjectHost,
                     private SceneBuilder {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kMaxDelta = 1.0 / 3.0;
    static constexpr int kMaxFixedSteps = 8;

    Engine(EngineDeps deps, const SceneRegistry& scenes, GameConfig config, PlatformInfo info);
    ~Engine() override;

    // Builds a scene at once (start-up). False if no scene has that name.
    bool loadNow(std::string_view scene);
    void frame(double realDelta);

    // Input for the next frame.
    void tap(std::string_view objectName);
    void click(std::string_view objectName);
    // A player's pointer (mouse, finger or pen) in reference coordinates. One pointer at a
    // time: while one is down the others are ignored. A release on the target of its press
    // taps and clicks it (as pointerTap does); a press that moves off its target, or that
    // the system cancels, does nothing. Moves with no press down are the mouse hovering;
    // leaving ends the hover.
    void pointerDown(int pointer, Vec2 uiPoint);
    void pointerMove(int pointer, Vec2 uiPoint);
    void pointerUp(int pointer, Vec2 uiPoint);
    void pointerCancel(int pointer);
    void pointerLeave(int pointer);
    void pointerTap(Vec2 uiPoint);  // press and release at one point (the answer keys)
    // What the pointer holds pressed, and what the mouse hovers over (null: nothing); an
    // input drawn pressed or hovered shows it (its targetGraphic, or its own image, tinted).
    GameObject* pressedObject() const { return pressed_; }
    GameObject* hoveredObject() const;
    bool pointerHeld() const { return pointerDown_; }
    void pressBack();
    void setPaused(bool paused);  // delivered at once, between frames

    // Looking at the game.
    const std::string& sceneName() const { return sceneName_; }
    const DrawList& drawList() const { return drawList_; }
    // Headless runs that never look at pixels may skip step 8.
    void setDrawListEnabled(bool enabled) { drawing_ = enabled; }
    int copies(std::string_view name) const;
    bool quitRequested() const { return quit_; }
    bool sceneExists(std::string_view name) const { return registry_.find(name) != nullptr; }
    // Registers one more scene (tools and tests that make scenes as they go).
    void addScene(std::string name, SceneBuild build) { registry_.add(std::move(name), std::move(build)); }
    std::optional<std::string> pendingLoad() const { return pendingLoad_; }
    std::uint64_t sceneLoads() const { return loads_; }  // scenes built so far
    double gameTime() const { return gameTime_; }
    const Services& services() const override { return services_; }
    SceneOptions& sceneOptions() { return options_; }
    PlatformInfo& platform() { return info_; }
    GameTweens& tweens() { return tweens_; }
    // The player's options: hosts set them (and may listen); with reduced motion, fades and
    // shakes started from then on do not move.
    HeldPlayerOptions& playerOptions() { return playerOptions_; }
    MemoryNotes& notes() { return notes_; }
    // Where the game's announcements go (the host's live region or voice); none: nowhere.
    void setAnnouncer(Announcer* announcer) { announcer_.to = announcer; }
    // The host's play history, clock and exporter. Until a host gives its own the history
    // lasts for the run only, the clock stands at 2026-01-01 12:00 and nothing can be exported.
    void useHistory(PlayHistory& history) { history_.use(history); }
    void useClock(const Clock& clock) { clock_.use(clock); }
    void useExporter(Exporter& exporter) { exporter_.use(exporter); }
    GameScheduler& scheduler() { return scheduler_; }
    // Every object of the scene, in scene order.
    std::vector<GameObject*> sceneObjects() const;
    // The topmost active object under a reference-space point that takes taps or clicks.
    GameObject* hitTest(Vec2 uiPoint) const;
    // An object's rectangle in reference space, world objects through the camera and their
    // scale: where it is drawn and where it takes taps.
    struct RefBox {
        Vec2 centre, size;
    };
    RefBox referenceBox(const GameObject& o) const;
    // Where an input takes a press: its rectangle, grown about its centre to at least
    // kMinTarget in each direction (44 CSS pixels on the narrowest phone the page fits, 320
    // wide), so a small icon is still easy to hit. Other objects: their rectangle.
    static constexpr float kMinTarget = 100;
    RefBox targetBox(const GameObject& o) const;
    Vec2 toReference(Vec3 world) const;
    float pixelsPerWorldUnit() const;
    // True while something moves on its own (tweens, scheduled work, pending input/load).
    bool animating() const;
    // Real seconds the game can go without a frame if no input comes: 0 while something moves
    // (a tween while game time runs, a handler that counted the last frame's time, an
    // end-of-frame wait, input or a scene load for the next frame, a behaviour waiting to
    // start); else until the next scheduled call or wait is due
    // at the time scale, but no more than kMaxDelta, the most game time one frame covers;
    // nothing when nothing is scheduled or game time stands still (held, or a time scale of 0).
    std::optional<double> changesIn() const;

    std::function<void()> onQuit;  // observers (the test harness)

    // SceneLoader, Time, Input, App, World
    void load(std::string_view scene) override;
    // A handler that reads the frame's time is counting it (a bar, a card shown for a while):
    // the next frame is wanted. Game time read while it stands still counts nothing.
    float deltaTime() const override {
        if (!held_ && timeScale_ > 0) timeCounted_ = true;
        return float(delta_);
    }
    float unscaledDeltaTime() const override {
        timeCounted_ = true;
        return float(realDelta_);
    }
    float timeScale() const override { return timeScale_; }
    void setTimeScale(float s) override { timeScale_ = s; }
    bool held() const override { return held_; }
    void setHeld(bool held) override { held_ = held; }
    // The host's own hold, apart from the scene's: a notice of the backend's over the game
    // stops game time until the player has read it. It outlives scene loads.
    bool hostHeld() const { return hostHeld_; }
    void setHostHeld(bool held) { hostHeld_ = held; }
    bool backKeyDown() const override { return backDown_; }
    bool isAndroid() const override { return info_.android; }
    void quit() override;
    int screenWidth() const override { return info_.screenWidth; }
    int screenHeight() const override { return info_.screenHeight; }
    GameObject* find(std::string_view name) override;
    GameObject& instantiate(const GameObject& original) override;
    GameObject& mainCamera() override { return *camera_; }
    GameObject* selected() override { return selected_; }
    void setSelected(GameObject* o) override { selected_ = o; }

    // ObjectHost
    void componentAdded(Component& c) override;
    void componentRemoving(Component& c) override;
    void retire(std::unique_ptr<Component> c) override;

private:
    // SceneBuilder, used while a scene is being built
    GameObject& object(std::string name, GameObject* parent) override;
    GameObject& camera() override { return *camera_; }
    const SceneOptions& options() const override { return options_; }

    struct InputEvent {
        enum class Kind { Tap, Click, Point, Down, Move, Up, Cancel, Leave } kind;
        std::string name;
        Vec2 point;
        int pointer = 0;
    };

    void build(std::string_view scene);
    void destroyScene();
    void startPending();
    void dispatch(const InputEvent& e);
    void fireTap(GameObject& o);
    void fireClick(GameObject& o);
    void pointerEvent(const InputEvent& e);
    const Image* lookOf(const GameObject* o) const;
    void buildDrawList();
    void emit(const GameObject& o);
    GameObject& makeObject(std::string name, GameObject* parent);
    GameObject& cloneInto(const GameObject& original, GameObject* parent);
    template <class F>
    void forEachInOrder(F&& f) const;

    SceneRegistry registry_;  // a copy: callers need not keep theirs alive
    GameConfig config_;
    PlatformInfo info_;
    GameScheduler scheduler_;
    GameTweens tweens_;
    HeldPlayerOptions playerOptions_;
    // The sound switch as game code sees it: the player's sound option, played through the
    // host's audio.
    class OptionAudio final : public Audio {
    public:
        OptionAudio(Audio& out, HeldPlayerOptions& options) : out_(out), options_(options) {}
        void play(const AudioSource& source) override { out_.play(source); }
        bool muted() const override { return !options_.get().sound; }
        void setMuted(bool muted) override {
            PlayerOptions o = options_.get();
            o.sound = !muted;
            options_.set(o);
        }

    private:
        Audio& out_;
        HeldPlayerOptions& options_;
    };
    OptionAudio audio_;
    // The host's announcer, or silence where the host has none.
    class HostAnnouncer final : public Announcer {
    public:
        void announce(std::string_view sentence) override {
            if (to) to->announce(sentence);
        }
        bool canSpeak() const override { return to && to->canSpeak(); }
        Announcer* to = nullptr;
    };
    HostAnnouncer announcer_;
    MemoryNotes notes_;
    MemoryHistory ownHistory_;
    HistoryHandle history_{ownHistory_};
    PinnedClock ownClock_;
    ClockHandle clock_{ownClock_};
    ExporterHandle exporter_;
    Services services_;
    SceneOptions options_;

    std::string sceneName_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
    std::vector<std::unique_ptr<Component>> retired_;
    std::vector<Behaviour*> awaitingAwake_;
    std::vector<Behaviour*> starting_;  // reused by startPending
    bool building_ = false;
    GameObject* camera_ = nullptr;
    GameObject* selected_ = nullptr;
    std::map<std::string, int, std::less<>> copies_;

    std::optional<std::string> pendingLoad_;
    std::vector<InputEvent> input_;
    bool pointerDown_ = false;
    int pointer_ = 0;                 // the pointer that is down
    GameObject* pressed_ = nullptr;   // its target, until it moves off or is released
    GameObject* hovered_ = nullptr;
    const Image* pressedLook_ = nullptr;  // for the draw list being built
    const Image* hoverLook_ = nullptr;
    bool backPending_ = false;
    bool backDown_ = false;
    bool quit_ = false;

    float timeScale_ = 1.0f;
    bool held_ = false;
    bool hostHeld_ = false;
    double delta_ = 0;
    double realDelta_ = 0;
    double gameTime_ = 0;
    mutable bool timeCounted_ = false;  // by a handler, in the last frame
    double fixedAccumulator_ = 0;
    std::uint64_t loads_ = 0;
    bool drawing_ = true;
    DrawList drawList_;
};

// Frames of `dt` seconds that make up `seconds` of time, counted so that float steps neither
// skip nor add one (headless runs: tests, scripts).
long long framesIn(double seconds, double dt);

}  // namespace nb
