#pragma once
// The small interfaces that game code calls. The engine and the backends implement them;
// nothing here knows about windows, files or SDL.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/announcer.h"
#include "platform/calendar.h"
#include "platform/game_config.h"
#include "platform/history.h"
#include "platform/player_options.h"
#include "platform/prefs.h"
#include "platform/session_notes.h"
#include "platform/types.h"

namespace nb {

class Behaviour;
class GameObject;
class Image;
class AudioSource;

// A weak handle that expires when the component that issued it is destroyed.
using Lifetime = std::weak_ptr<const void>;

class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // Takes effect at the end of the current frame.
    virtual void load(std::string_view scene) = 0;
};

// Named calls and waiting routines. Everything is dropped when `owner` is destroyed.
// Seconds are game seconds (held by a time scale of 0); the end-of-frame wait is not.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void invoke(Behaviour& owner, std::string_view handler, float delaySeconds) = 0;
    virtual void waitSeconds(Behaviour& owner, float seconds, std::function<void()> then) = 0;
    virtual void waitEndOfFrame(Behaviour& owner, std::function<void()> then) = 0;
};

struct ShakeParams {
    float duration = 1.0f;
    float strength = 0.2f;
    int vibrato = 20;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
};

class TweenService {
public:
    virtual ~TweenService() = default;
    // Sets the image's alpha to `from` at once and moves it to `to` over `duration`.
    virtual void fade(Image& image, float from, float to, float duration) = 0;
    virtual void shake(GameObject& target, const ShakeParams& params) = 0;
};

enum class BannerPlacement {
    BottomLeft,
    BottomLeftLarge,
    BottomRight,
    BottomRightLarge,
    Smart,
    TopLeft,
    TopLeftLarge,
    TopRight,
    TopRightLarge,
};
std::string_view placementName(BannerPlacement p);  // "bottom-left", ...

enum class ShowResult { Failed, Skipped, Finished };

class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void onAdReady(const std::string& placement) = 0;
    virtual void onAdStarted(const std::string& placement) = 0;
    virtual void onAdFinished(const std::string& placement, ShowResult result) = 0;
    virtual void onAdError(const std::string& message) = 0;
};

// One service for the application's whole life; it outlives scene loads.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void showBanner(BannerPlacement p) = 0;
    virtual void hideBanner(BannerPlacement p) = 0;
    virtual void showInterstitial() = 0;
    // Only the first request in the application's life takes effect.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // The listener hears nothing once `lifetime` has expired.
    virtual void addListener(AdListener& listener, Lifetime lifetime) = 0;
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
    // False when nothing stands behind the service that could ever play a rewarded video (a
    // live build with no ad network): what the game shows then must not promise one.
    virtual bool offersVideos() const { return true; }
};

// Opaque handle to an object on the other side of the Android bridge.
struct AndroidObject {
    std::shared_ptr<void> handle;
    explicit operator bool() const { return handle != nullptr; }
};
using AndroidArg = std::variant<std::string, AndroidObject>;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual std::string staticStringField(const std::string& cls, const std::string& field) = 0;
    virtual AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) = 0;
    virtual AndroidObject call(const AndroidObject& target, const std::string& method,
                               const std::vector<AndroidArg>& args) = 0;
    virtual AndroidObject callStatic(const std::string& cls, const std::string& method,
                                     const std::vector<AndroidArg>& args) = 0;
    virtual AndroidObject currentActivity() = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // [lo, hi); an empty or reversed range yields lo.
    virtual std::int32_t range(std::int32_t lo, std::int32_t hi) = 0;
    // Between a and b, both included, in either order.
    virtual float range(float a, float b) = 0;
};

class Log {
public:
    virtual ~Log() = default;
    virtual void write(std::string_view line) = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(const AudioSource& source) = 0;
    // The player's sound switch: while muted, play makes no sound.
    virtual bool muted() const = 0;
    virtual void setMuted(bool muted) = 0;
};

// Time, input, application and the live scene, as the engine exposes them.
class Time {
public:
    virtual ~Time() = default;
    virtual float deltaTime() const = 0;  // game seconds of this frame
    // Real seconds of this frame (capped like game time), whatever the time scale or a hold:
    // for what moves while the game stands still (a moment over a held clock).
    virtual float unscaledDeltaTime() const = 0;
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    // A pause card or a question card over the scene holds the game: no game time passes,
    // whatever the time scale. Apart from the time scale, which the game's own behaviours
    // set as they go; a new scene starts unheld.
    virtual bool held() const = 0;
    virtual void setHeld(bool held) = 0;
};

class Input {
public:
    virtual ~Input() = default;
    virtual bool backKeyDown() const = 0;  // went down in this frame
};

class App {
public:
    virtual ~App() = default;
    virtual bool isAndroid() const = 0;
    virtual void quit() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

class World {
public:
    virtual ~World() = default;
    // The first object of that name in scene order, active ones first; null if none.
    virtual GameObject* find(std::string_view name) = 0;
    // A copy at the scene's root, with the same components and children.
    virtual GameObject& instantiate(const GameObject& original) = 0;
    virtual GameObject& mainCamera() = 0;
    virtual GameObject* selected() = 0;
    virtual void setSelected(GameObject* object) = 0;
};

struct Services {
    PrefStore& prefs;
    SceneLoader& scenes;
    Scheduler& scheduler;
    TweenService& tweens;
    AdService& ads;
    AndroidBridge& android;
    Random& random;
    Log& log;
    Audio& audio;
    Time& time;
    Input& input;
    App& app;
    World& world;
    const GameConfig& config;
    PlayerOptionsService& playerOptions;
    SessionNotes& notes;
    const TimeAllowance& allowance;  // read by the question timers only
    Announcer& announcer;
    // The additions' own: the play history (kept like progress), the local date and time, and
    // the way a file reaches the player.
    PlayHistory& history;
    const Clock& clock;
    Exporter& exporter;
};

}  // namespace nb
