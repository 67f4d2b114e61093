// No store work inside an animation: the write-ahead log is copied into the progress file on
// the store's own thread, never in a commit of the game's. The log is filled to just below the
// checkpoint threshold, then the real game (engine and scenes) answers forty questions through
// the real store, and every write and sync that reaches the database file itself (in WAL mode only
// a checkpoint writes there) is recorded with the thread it ran on and whether the game was
// inside a frame, and whether that frame animated.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "store/sqlite_store.h"
#include "tests/store/fault_vfs.h"
#include "tests/store/store_test_util.h"

namespace {

using nbtest::FaultOp;
using nbtest::FaultVfs;

struct CheckpointWork {
    bool onGameThread;
    bool inFrame;
    bool animating;  // the frame it ran in was animating (fade, shake, time bar)
};

class Recorder {
public:
    explicit Recorder(std::thread::id game) : game_(game) {}
    void seen(bool databaseFile) {
        if (!databaseFile) return;
        std::lock_guard<std::mutex> lock(mutex_);
        const bool here = std::this_thread::get_id() == game_;
        work_.push_back({here, here && inFrame_, here && inFrame_ && animating_});
    }
    void frame(bool begins, bool animating) {
        std::lock_guard<std::mutex> lock(mutex_);
        inFrame_ = begins;
        animating_ = animating;
    }
    std::vector<CheckpointWork> work() {
        std::lock_guard<std::mutex> lock(mutex_);
        return work_;
    }

private:
    std::thread::id game_;
    std::mutex mutex_;
    std::vector<CheckpointWork> work_;
    bool inFrame_ = false, animating_ = false;
};

bool takesAnswers(nb::Engine& engine) {
    nb::GameObject* o = engine.find("Right");
    auto* t = o ? o->get<nb::TapTarget>() : nullptr;
    return o && o->activeInHierarchy() && t && t->enabled && engine.timeScale() > 0;
}

TEST(Checkpoint, NeverRunsInsideTheGamesFrames) {
    nbtest::TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    Recorder recorder(std::this_thread::get_id());
    auto& vfs = FaultVfs::instance();
    vfs.disarm();
    vfs.watch([&](FaultOp op, bool databaseFile) {
        if (op == FaultOp::Write || op == FaultOp::Sync) recorder.seen(databaseFile);
    });
    {
        nb::SqliteStoreOptions options;
        options.vfs = FaultVfs::kName;
        nb::SqliteStore store(path, options);
        ASSERT_TRUE(store.saving());

        // The log to just below the threshold: one frame a commit of one small key.
        for (int i = 0; i < nb::SqliteStore::kCheckpointFrames - 20; ++i) store.setInt("tutorial", i % 2);
        store.setInt("tutorial", 1);
        ASSERT_EQ(store.checkpoints(), 0u);
        const auto beforePlay = recorder.work().size();

        nb::EventLog events;
        nb::RecordingAds ads(events);
        nb::RecordingAndroid android(events);
        nb::RecordingAudio audio(events);
        nb::ScriptedRandom random(7);
        nb::CapturedLog log;
        nb::SceneRegistry scenes;
        nb::registerGameScenes(scenes);
        nb::Engine engine(nb::EngineDeps{store, ads, android, random, log, audio}, scenes,
                          nb::HarnessOptions::testConfig(), nb::PlatformInfo{});
        engine.setDrawListEnabled(false);
        engine.loadNow(nb::scene::Add);

        // Forty right answers: a few commits each, well past the threshold.
        int answers = 0;
        for (int f = 0; f < 40000 && answers < 40; ++f) {
            recorder.frame(true, engine.animating());
            engine.frame(1.0 / 60);
            recorder.frame(false, false);
            if (takesAnswers(engine)) {
                recorder.frame(true, true);
                engine.tap("Right");
                engine.frame(1.0 / 60);  // the answer's commit happens in this frame
                recorder.frame(false, false);
                ++answers;
            }
            // The moments between frames that a real frame's wait gives the checkpoint thread.
            if (f % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(answers, 40);
        // The thread waits for a pause in the commits (a tenth of a second) before it starts; on a
        // busy machine it may then wait its turn for a while.
        for (int i = 0; i < 1000 && store.checkpoints() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(store.checkpoints(), 0u);
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;

        const auto work = recorder.work();
        int here = 0, inFrames = 0, inAnimation = 0, elsewhere = 0;
        for (std::size_t i = beforePlay; i < work.size(); ++i) {
            here += work[i].onGameThread;
            inFrames += work[i].inFrame;
            inAnimation += work[i].animating;
            elsewhere += !work[i].onGameThread;
        }
        EXPECT_GT(elsewhere, 0) << "no checkpoint wrote to the file";
        EXPECT_EQ(here, 0) << "checkpoint work on the game's thread";
        EXPECT_EQ(inFrames, 0) << "checkpoint work inside a frame";
        EXPECT_EQ(inAnimation, 0) << "checkpoint work inside an animating frame";
        std::printf("checkpoints: %llu over %d answers; %d writes and syncs of the file, %d on the game's thread, "
                    "%d inside frames (%d animating)\n",
                    static_cast<unsigned long long>(store.checkpoints()), answers, elsewhere + here, here, inFrames,
                    inAnimation);
    }
    vfs.watch(nullptr);
    nbtest::RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("PRAGMA quick_check"), "ok");
}

}  // namespace
