// Plays the sum mode of the real game (engine and scenes) on the real store, its play history
// included, beside another copy on the same file: right and wrong answers drawn from the seed, a retry whenever the fail
// panel opens, short random pauses between frames so that two players interleave differently
// each time. Then it closes the store as the game does when it quits.
//   nb_store_race_player <store file> <seed> <answers>
// stdout, once the store is closed: "shown N kept K unsaved U"
//   N  the highest best the game showed: the running best beside the score, and the fail
//      panel's "BEST n"
//   K  frames after which some change was in memory only (kept while the file was locked)
//   U  1 when the run ended with changes still kept, so that only the close could write them
// Exit status: 0, 2 when the store could not open its file, 3 when it lost it during the run.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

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

// The number in a label's text after `prefix` ("12", "BEST 12"); 0 when there is none.
int shownNumber(nb::Engine& engine, const char* name, std::string_view prefix = {}) {
    nb::GameObject* o = engine.find(name);
    auto* t = o ? o->getInChildren<nb::Text>() : nullptr;
    int v = 0;
    if (t && std::string_view(t->text).substr(0, prefix.size()) == prefix) {
        std::from_chars(t->text.data() + prefix.size(), t->text.data() + t->text.size(), v);
    }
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
    int shown = 0;
    long keptFrames = 0;
    bool unsavedAtEnd = false;
    {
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
        engine.useHistory(store);  // the run's history goes into the same file, as in the game
        store.setInt("tutorial", 1);
        engine.loadNow(nb::scene::Add);

        auto look = [&] {
            shown = std::max({shown, shownNumber(engine, "highScoreText"),
                              active(engine, "Failedpanel") ? shownNumber(engine, "failBest", "BEST ") : 0});
            if (!store.saving()) ++keptFrames;
        };
        std::mt19937 rng(seed);
        long answered = 0;
        int panelFrames = 0;
        for (long frames = 0; answered < answers && frames < answers * 400; ++frames) {
            engine.frame(1.0 / 20);
            log.take();
            events.take();
            look();
            // One frame on the open fail panel first, so that it has shown its best.
            panelFrames = active(engine, "Failedpanel") ? panelFrames + 1 : 0;
            if (panelFrames >= 2) {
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
            look();
        }
        if (!store.hasFile()) return 3;
        // A write that met the other copy's (or another program's) lock a moment too long is
        // still in memory: closing the store makes its last try, as quitting the game does.
        unsavedAtEnd = !store.saving();
    }
    std::printf("shown %d kept %ld unsaved %d\n", shown, keptFrames, unsavedAtEnd ? 1 : 0);
    return 0;
}
