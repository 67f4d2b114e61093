#pragma once
// The question scenes on the headless harness, with a stand-in menu so that home and the back
// key have somewhere to go. Shared by the question and generator tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/question/question_controller.h"
#include "game/timer/question_timer.h"
#include "harness/harness.h"
#include "scenes/mode_scenes.h"
#include "tests/print.h"

namespace nb::testing {

inline constexpr std::string_view kModeScenes[] = {scene::Add,       scene::Add2,
                                                   scene::DoubleIt,  scene::TripleIt,
                                                   scene::InverseIt, scene::NextNumber,
                                                   scene::Average};

// Test names for the scene parameters: the scene without its spaces, then the path.
inline std::string sceneTestName(const ::testing::TestParamInfo<std::string_view>& info) {
    std::string n(info.param);
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n;
}
inline std::string sceneAndPathTestName(
    const ::testing::TestParamInfo<std::tuple<std::string_view, Wiring>>& info) {
    std::string n(std::get<0>(info.param));
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n + (std::get<1>(info.param) == Wiring::Tap ? "Tap" : "Button");
}

inline SceneRegistry modeScenes() {
    SceneRegistry r;
    registerModeScenes(r);
    r.add(std::string(scene::MainMenu), [](SceneBuilder& b) { b.object("MenuStandIn"); });
    return r;
}

struct ModeGame {
    explicit ModeGame(Wiring wiring = Wiring::Tap, bool android = false)
        : registry(std::make_unique<SceneRegistry>(modeScenes())),
          h(*registry, options(wiring, android)) {}

    static HarnessOptions options(Wiring wiring, bool android) {
        HarnessOptions o;
        o.android = android;
        o.scene.wiring = wiring;
        return o;
    }

    // Every tutorial dismissed, so the clock runs.
    void dismissTutorials() {
        for (const auto& m : kPlayModes)
            if (!m.tutorialKey.empty()) h.store().setInt(m.tutorialKey, 1);
    }

    // Builds the scene and runs its start (one frame).
    void start(std::string_view sceneName, double dt = 1.0 / 60.0) {
        h.load(sceneName);
        if (loaded) h.frame(dt);  // a later load takes effect at the end of a frame
        loaded = true;
        h.frame(dt);
    }

    QuestionController& controller() {
        for (GameObject* o : h.engine().sceneObjects())
            if (auto* c = o->get<QuestionController>()) return *c;
        throw std::runtime_error("no question controller in " + h.engine().sceneName());
    }
    QuestionTimer* timer() { return h.object("Manager").get<QuestionTimer>(); }

    // A reload replaces every object; a renamed one tells whether it happened.
    void markScene() { h.object("DiceTable").setName("BeforeReload"); }
    bool reloaded() { return h.find("BeforeReload") == nullptr; }
    // Frames of `dt` until the scene has reloaded (at most `limit` seconds); the seconds run.
    double secondsUntilReload(double dt = 0.01, double limit = 10) {
        markScene();
        double t = 0;
        while (!reloaded() && t < limit) {
            h.frame(dt);
            t += dt;
        }
        return t;
    }
    GameObject* managerObject() { return h.find("Manager"); }

    int events(std::string_view line) {
        int n = 0;
        for (auto& e : h.events().lines()) n += e == line;
        return n;
    }
    std::vector<std::string> takeLog() { return h.log().take(); }

    std::unique_ptr<SceneRegistry> registry;
    Harness h;
    bool loaded = false;
};

}  // namespace nb::testing
