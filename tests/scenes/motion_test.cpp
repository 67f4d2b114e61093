// Reduced motion removes all motion: through a question (its fade in, a wrong answer's shake
// and marks, the clock's warning, the next question, the fail panel) nothing drawn glides,
// shakes or pulses. Each drawn thing takes at most a few states, each shown at once; only the
// time bar's fill shrinks as the time runs. With motion on, the same run does move (so the
// measure can tell).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "harness/harness.h"
#include "scenes/registry.h"
#include "tests/scenes/screens.h"
#include "tests/game_scenes.h"

namespace nb {
namespace {

using State = std::tuple<float, float, float, float, float, float, float, float, std::string>;

// How many different looks each drawn object took over a run of two questions.
std::map<std::string, std::set<State>> looks(bool reduced) {
    const SceneRegistry& registry = testing::gameScenes();
    Harness h(registry);
    PlayerOptions o;
    o.reducedMotion = reduced;
    h.engine().playerOptions().set(o);
    h.random().seed(5);
    tutorialDone(h);
    h.store().setInt("Counter", 2);  // the wrong answer opens the fail panel
    h.load("Add");
    std::map<std::string, std::set<State>> seen;
    std::uint64_t load = 0;
    auto record = [&] {
        if (h.engine().sceneLoads() != load) {
            // A new question is a new picture; the frame that loaded it drew the old scene,
            // whose objects are gone now.
            load = h.engine().sceneLoads();
            seen.clear();
            return;
        }
        for (const DrawCmd& c : h.engine().drawList()) {
            if (!c.source) continue;
            const std::string id = c.source->name() + "#" + std::to_string(int(c.kind));
            const float w = c.source->name() == "timeBar" ? 0 : c.w;  // the fill shrinks: that is the clock
            seen[id].insert({c.x, c.y, w, c.h, c.color.r, c.color.g, c.color.b, c.color.a, c.text});
        }
    };
    std::size_t most = 0;
    std::map<std::string, std::set<State>> worst;
    auto frames = [&](double seconds) {
        for (long long i = 0, n = framesIn(seconds, 1.0 / 60); i < n; ++i) {
            h.frame(1.0 / 60);
            record();
            std::size_t m = 0;
            for (auto& [id, s] : seen) m = std::max(m, s.size());
            if (m >= most) {
                most = m;
                worst = seen;
            }
        }
    };
    frames(4.2);  // the fade, then the clock's last seconds
    h.engine().tap("Wrong");
    frames(1.5);  // the marks, the shake, the fail panel
    return worst;
}

TEST(ReducedMotion, NothingDrawnGlidesShakesOrPulses) {
    for (const auto& [id, states] : looks(true))
        EXPECT_LE(states.size(), 3u) << id << " took " << states.size() << " looks";
}

TEST(ReducedMotion, WithMotionOnTheSameRunMoves) {
    std::size_t most = 0;
    for (const auto& [id, states] : looks(false)) most = std::max(most, states.size());
    EXPECT_GT(most, 10u) << "the fade and the shake move things over many frames";
}

}  // namespace
}  // namespace nb
