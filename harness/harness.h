#pragma once
// The headless game: the real engine with scripted or recording platform parts. Tests and
// the scenario runner drive it frame by frame.
#include <deque>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/random.h"
#include "platform/text.h"
#include "store/memory_store.h"

namespace nb {

// "What the game asked of the outside", as event lines in the scenario format.
class EventLog {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

class CapturedLog final : public Log {
public:
    void write(std::string_view line) override { lines_.emplace_back(line); }
    std::vector<std::string> take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

class RecordingAudio final : public Audio {
public:
    explicit RecordingAudio(EventLog& events) : events_(events) {}
    void play(const AudioSource& source) override;  // recorded muted or not: the game asked
    bool muted() const override { return muted_; }
    void setMuted(bool muted) override;

private:
    EventLog& events_;
    bool muted_ = false;
};

// What the game announced, for the `said` query; whether it can speak is the test's to set.
// Only the latest kKept lines are kept, so a long run that never asks holds no more.
class RecordingAnnouncer final : public Announcer {
public:
    static constexpr std::size_t kKept = 256;
    void announce(std::string_view sentence) override {
        if (lines_.size() == kKept) lines_.erase(lines_.begin());
        lines_.emplace_back(sentence);
    }
    bool canSpeak() const override { return canSpeak_; }
    void setCanSpeak(bool can) { canSpeak_ = can; }
    std::vector<std::string> take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    bool canSpeak_ = true;
};

// Records every request; notifications are delivered by the test (ready, finished, error).
class RecordingAds final : public AdService {
public:
    explicit RecordingAds(EventLog& events) : events_(events) {}
    void showBanner(BannerPlacement p) override;
    void hideBanner(BannerPlacement p) override;
    void showInterstitial() override;
    void initialize(const std::string& gameId, bool testMode) override;
    void addListener(AdListener& listener, Lifetime lifetime) override;
    bool isReady(const std::string& placement) override;
    void show(const std::string& placement) override;

    void setReady(const std::string& placement) { ready_.push_back(placement); }
    void notifyReady(const std::string& placement);
    void notifyFinished(const std::string& placement, ShowResult result);
    void notifyError(const std::string& message);
    std::size_t liveListeners() const;
    bool initialized() const { return initialized_; }

private:
    template <class F>
    void each(F&& f);
    EventLog& events_;
    struct Entry {
        AdListener* listener;
        Lifetime life;
    };
    std::vector<Entry> listeners_;
    std::vector<std::string> ready_;
    bool initialized_ = false;
};

// Answers Android's own values for the send-intent fields and records every call.
class RecordingAndroid final : public AndroidBridge {
public:
    explicit RecordingAndroid(EventLog& events) : events_(events) {}
    std::string staticStringField(const std::string& cls, const std::string& field) override;
    AndroidObject newObject(const std::string& cls, const std::vector<AndroidArg>& args) override;
    AndroidObject call(const AndroidObject& target, const std::string& method,
                       const std::vector<AndroidArg>& args) override;
    AndroidObject callStatic(const std::string& cls, const std::string& method,
                             const std::vector<AndroidArg>& args) override;
    AndroidObject currentActivity() override;

private:
    EventLog& events_;
};

struct HarnessOptions {
    bool android = false;
    SceneOptions scene;
    GameConfig config = testConfig();
    static GameConfig testConfig() {
        GameConfig c;
        c.adGameId = "1234567";
        c.adTestMode = true;
        c.storeLink = "https://example.org/numblaze";
        return c;
    }
};

// Keeps what the game exports, and says it was saved under its name.
class RecordingExporter final : public Exporter {
public:
    explicit RecordingExporter(EventLog& events) : events_(events) {}
    ExportResult exportFile(std::string_view name, std::string_view mime, std::string_view content) override;
    struct File {
        std::string name, mime, content;
    };
    const std::vector<File>& files() const { return files_; }
    // The next export fails with this message (once).
    void failNext(std::string message) { fail_ = std::move(message); }

private:
    EventLog& events_;
    std::vector<File> files_;
    std::string fail_;
};

class Harness {
public:
    explicit Harness(const SceneRegistry& scenes, HarnessOptions options = {});

    Engine& engine() { return *engine_; }
    MemoryStore& store() { return store_; }
    ScriptedRandom& random() { return random_; }
    CapturedLog& log() { return log_; }
    RecordingAds& ads() { return ads_; }
    EventLog& events() { return events_; }
    RecordingAnnouncer& announcer() { return announcer_; }
    MemoryHistory& history() { return history_; }
    PinnedClock& clock() { return clock_; }
    RecordingExporter& exporter() { return exporter_; }

    // Loads at once when nothing is loaded yet, otherwise at the end of the next frame.
    void load(std::string_view scene);
    void frame(double dt = 1.0 / 60.0) { engine_->frame(dt); }
    // Frames of `dt` until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0);

    GameObject& object(std::string_view name);  // fails the test if missing
    GameObject* find(std::string_view name) { return engine_->find(name); }
    std::string text(std::string_view name);

private:
    MemoryStore store_;
    ScriptedRandom random_;
    CapturedLog log_;
    EventLog events_;
    RecordingAudio audio_{events_};
    RecordingAds ads_{events_};
    RecordingAndroid android_{events_};
    RecordingAnnouncer announcer_;
    MemoryHistory history_;
    PinnedClock clock_;
    RecordingExporter exporter_{events_};
    std::unique_ptr<Engine> engine_;
    bool loaded_ = false;
};

}  // namespace nb
