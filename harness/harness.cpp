/*
 * Runs the engine without a screen and turns what the game asks of sound, ads, Android, export,
 * camera shake and quitting into text lines. The recorders write to one shared EventLog, so lines
 * from different services stand in the order of the calls. Harness hands these parts to the engine
 * when it is built; load and run then drive it frame by frame. An ad's outcome does not follow
 * from the request: it reaches the game's listeners when the test calls a notify method.
 */
#include "harness/harness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace nb {

void RecordingAudio::play(const AudioSource& source) {
    events_.add("sound " + source.gameObject().name());
}

// Logs each request, even one that leaves the state as it was.
void RecordingAudio::setMuted(bool muted) {
    muted_ = muted;
    events_.add(muted ? "mute on" : "mute off");
}

void RecordingAds::showBanner(BannerPlacement p) {
    events_.add(fmt::format("ad show {}", placementName(p)));
}
void RecordingAds::hideBanner(BannerPlacement p) {
    events_.add(fmt::format("ad hide {}", placementName(p)));
}
void RecordingAds::showInterstitial() { events_.add("ad interstitial"); }
void RecordingAds::initialize(const std::string& gameId, bool testMode) {
    events_.add(fmt::format("ad init {} {}", quoted(gameId), testMode ? "test" : "live"));
    initialized_ = true;
}
// Keeps no check for duplicates: a listener added twice is told twice while its lifetimes last.
void RecordingAds::addListener(AdListener& listener, Lifetime lifetime) {
    events_.add("ad listener");
    listeners_.push_back({&listener, std::move(lifetime)});
}
// A placement stays ready once set; showing it does not use it up.
bool RecordingAds::isReady(const std::string& placement) {
    events_.add("ad isready " + quoted(placement));
    return std::find(ready_.begin(), ready_.end(), placement) != ready_.end();
}
void RecordingAds::show(const std::string& placement) { events_.add("ad rewarded " + quoted(placement)); }

// Expiry is tested just before each call, so a listener whose scene was ended by an earlier one in
// the same pass is skipped. One registered during the pass waits for the next notification.
template <class F>
void RecordingAds::each(F&& f) {
    auto copy = listeners_;  // a listener may register another or end the scene
    for (auto& e : copy)
        if (!e.life.expired()) f(*e.listener);
    // Sweeps the live list rather than the copy, which keeps entries added during the pass.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Entry& e) { return e.life.expired(); }),
                     listeners_.end());
}
void RecordingAds::notifyReady(const std::string& placement) {
    // Set before the listeners run, so one that asks isReady in its callback gets true.
    setReady(placement);
    each([&](AdListener& l) { l.onAdReady(placement); });
}
void RecordingAds::notifyFinished(const std::string& placement, ShowResult result) {
    each([&](AdListener& l) { l.onAdFinished(placement, result); });
}
void RecordingAds::notifyError(const std::string& message) {
    each([&](AdListener& l) { l.onAdError(message); });
}
// Counts instead of taking the list's size, since expired entries stay in it until the next
// notification.
std::size_t RecordingAds::liveListeners() const {
    return std::count_if(listeners_.begin(), listeners_.end(),
                         [](const Entry& e) { return !e.life.expired(); });
}

ExportResult RecordingExporter::exportFile(std::string_view name, std::string_view mime,
                                          std::string_view content) {
    events_.add(fmt::format("export {} {} bytes", quoted(name), content.size()));
    // The exchange empties the message, so the following export succeeds. An empty message means
    // no failure, and a failed export is logged but not kept in files_.
    if (!fail_.empty()) return {false, std::exchange(fail_, {})};
    files_.push_back({std::string(name), std::string(mime), std::string(content)});
    return {true, "Saved as " + std::string(name)};
}

namespace {
// Only string arguments show in the event line; other kinds leave no trace there.
std::string args(const std::vector<AndroidArg>& list) {
    std::string out;
    for (auto& a : list)
        if (auto* s = std::get_if<std::string>(&a)) out += " " + quoted(*s);
    return out;
}
// A fresh non-null handle with a dummy value, enough for the game to pass on to its next call.
AndroidObject token() { return AndroidObject{std::make_shared<int>(0)}; }
}  // namespace

std::string RecordingAndroid::staticStringField(const std::string& cls, const std::string& field) {
    events_.add(fmt::format("android field {} {}", cls, field));
    if (cls == "android.content.Intent") {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
        if (field == "EXTRA_TITLE") return "android.intent.extra.TITLE";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    return {};
}
AndroidObject RecordingAndroid::newObject(const std::string& cls, const std::vector<AndroidArg>&) {
    events_.add("android new " + cls);
    return token();
}
AndroidObject RecordingAndroid::call(const AndroidObject&, const std::string& method,
                                     const std::vector<AndroidArg>& a) {
    events_.add("android call " + method + args(a));
    return token();
}
AndroidObject RecordingAndroid::callStatic(const std::string& cls, const std::string& method,
                                           const std::vector<AndroidArg>& a) {
    events_.add(fmt::format("android static {} {}{}", cls, method, args(a)));
    return token();
}
AndroidObject RecordingAndroid::currentActivity() {
    events_.add("android activity");
    return token();
}

Harness::Harness(const SceneRegistry& scenes, HarnessOptions options) {
    PlatformInfo info;
    info.android = options.android;
    engine_ = std::make_unique<Engine>(EngineDeps{store_, ads_, android_, random_, log_, audio_},
                                       scenes, options.config, info);
    engine_->sceneOptions() = options.scene;
    engine_->setAnnouncer(&announcer_);
    engine_->useHistory(history_);
    engine_->useClock(clock_);
    engine_->useExporter(exporter_);
    // These callbacks capture this, so the harness must stay at one address while its engine
    // lives.
    engine_->tweens().onShake = [this](const GameObject&) { events_.add("shake"); };
    engine_->onQuit = [this] { events_.add("quit"); };
}

void Harness::load(std::string_view scene) {
    // Checked first, so an unknown name throws without touching the current scene.
    if (!engine_->sceneExists(scene)) throw std::runtime_error(fmt::format("no scene named \"{}\"", scene));
    if (!loaded_) {
        engine_->loadNow(scene);
        // Set after loadNow returns: if that throws, the next load is again an immediate one.
        loaded_ = true;
    } else {
        engine_->load(scene);
    }
}

void Harness::run(double seconds, double dt) {
    // Written as a negation so that NaN is refused along with zero and negative deltas.
    if (!(dt > 0)) throw std::invalid_argument("run needs a positive frame delta");
    // The count is fixed before the first frame, so nothing the game does to its time scale
    // changes it.
    const long long frames = framesIn(seconds, dt);
    for (long long i = 0; i < frames; ++i) engine_->frame(dt);
}

GameObject& Harness::object(std::string_view name) {
    GameObject* o = engine_->find(name);
    if (!o) throw std::runtime_error(fmt::format("no object named \"{}\" in scene \"{}\"", name,
                                                 engine_->sceneName()));
    return *o;
}

std::string Harness::text(std::string_view name) {
    auto* t = object(name).getInChildren<Text>();
    if (!t) throw std::runtime_error(fmt::format("object \"{}\" has no text label", name));
    return t->text;
}

}  // namespace nb
