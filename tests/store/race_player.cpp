// Plays the sum mode of the real game (engine and scenes) on the real store, beside another
// copy on the same file: right and wrong answers drawn from the seed, a retry whenever the fail
// panel opens, short random pauses between frames so that two players interleave differently
// each time. Prints the highest best score its label showed.
//   nb_store_race_player <store file> <seed> <answers>
// stdout, at the end: "shown N"
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/engine.h"
#include "game/state/modes.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "store/sqlite_store.h"

namespace {

bool active(nb::Engine& engine, const char* name) {
    nb::GameObject* o = engine.find(name);
    return o && o->activeInHierarchy();
}

bool takesAnswers(nb::Engine& engine) {
    nb::GameObject* o = engine.find("Right");
    auto* t = o ? o->get<nb::TapTarget>() : nullptr;
    return o && o->activeInHierarchy() && t && t->enabled && engine.timeScale() > 0;
}

int shownBest(nb::Engine& engine) {
    nb::GameObject* o = engine.find("highScoreText");
    auto* t = o ? o->getInChildren<nb::Text>() : nullptr;
    int v = 0;
    if (t) std::from_chars(t->text.data(), t->text.data() + t->text.size(), v);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <store file> <seed> <answers>\n", argv[0]);
        return 64;
    }
    const std::uint32_t seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const long answers = std::strtol(argv[3], nullptr, 10);

    nb::SqliteStoreOptions options;
    options.keepsHigher = nb::isBestKey;
    options.onNotice = [](const nb::StoreNotice& n) { std::fprintf(stderr, "player: %s\n", n.text.c_str()); };
    nb::SqliteStore store(argv[1], options);
    if (!store.hasFile()) return 2;

    nb::EventLog events;
    nb::RecordingAds ads(events);
    nb::RecordingAndroid android(events);
    nb::RecordingAudio audio(events);
    nb::ScriptedRandom random(seed);
    nb::CapturedLog log;
    nb::SceneRegistry scenes;
    nb::registerGameScenes(scenes);
    nb::Engine engine(nb::EngineDeps{store, ads, android, random, log, audio}, scenes,
                      nb::HarnessOptions::testConfig(), nb::PlatformInfo{});
    engine.setDrawListEnabled(false);
    store.setInt("tutorial", 1);
    engine.loadNow(nb::scene::Add);

    std::mt19937 rng(seed);
    int shown = 0;
    long answered = 0;
    for (long frames = 0; answered < answers && frames < answers * 400; ++frames) {
        engine.frame(1.0 / 20);
        log.take();
        events.take();
        shown = std::max(shown, shownBest(engine));
        if (active(engine, "Failedpanel")) {
            engine.click("onretry");
        } else if (takesAnswers(engine)) {
            engine.tap(rng() % 10 == 0 ? "Wrong" : "Right");
            ++answered;
        }
        if (rng() % 3 == 0) ::usleep(rng() % 400);
    }
    // The last answer's best is written at the next fixed steps.
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0 / 20);
        shown = std::max(shown, shownBest(engine));
    }
    std::printf("shown %d\n", shown);
    return store.saving() ? 0 : 3;
}
