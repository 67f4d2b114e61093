// Real frame deltas of every kind against the real "Add" scene: the clamped game time
// decides when the bar runs out, and a time-out is never skipped nor doubled.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/state/modes.h"
#include "game/timer/question_timer.h"
#include "harness/harness.h"
#include "scenes/registry.h"

namespace nb {
namespace {

SceneRegistry gameScenes() {
    SceneRegistry r;
    registerGameScenes(r);
    return r;
}

struct DeltaCase {
    const char* name;
    double dt;
    bool timesOut;  // within the frames below
};
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name << " (dt " << c.dt << ")"; }

class TimeDeltas : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(TimeDeltas, ClampedGameTimeAndExactlyOneTimeOut) {
    const DeltaCase c = GetParam();
    const SceneRegistry scenes = gameScenes();
    Harness h(scenes);
    h.store().setInt(modeOf(scene::Add).tutorialKey, 1);
    h.load(scene::Add);
    h.frame(0);  // start handlers, with no time counted yet
    auto* timer = h.object("Manager").get<QuestionTimer>();
    ASSERT_NE(timer, nullptr);

    const double step = c.dt > 0 ? std::min(c.dt, 1.0 / 3.0) : 0.0;  // NaN counts as 0
    const double before = h.engine().gameTime();
    const int frames = 200;
    int counterChanges = 0, timeOutFrame = -1;
    double timeOutAt = 0;
    std::int32_t last = h.store().getInt(key::Counter);
    for (int i = 0; i < frames && h.engine().sceneLoads() == 1; ++i) {
        h.frame(c.dt);
        if (timeOutFrame < 0 && !timer->isOverBar()) {
            timeOutFrame = i;
            timeOutAt = h.engine().gameTime() - before;
        }
        if (h.store().getInt(key::Counter) != last) {
            ++counterChanges;
            last = h.store().getInt(key::Counter);
        }
        if (timeOutFrame < 0) {
            EXPECT_NEAR(h.engine().gameTime() - before, step * (i + 1), 1e-9) << c.name << " frame " << i;
        }
    }
    if (!c.timesOut) {
        EXPECT_EQ(counterChanges, 0) << c.name;
        EXPECT_EQ(timeOutFrame, -1) << c.name;
        EXPECT_NEAR(timer->timeLeft(), 5.0 - step * frames, 1e-3) << c.name;
        return;
    }
    EXPECT_EQ(counterChanges, 1) << c.name;
    EXPECT_EQ(h.store().getInt(key::Counter), 1) << c.name;
    // The bar empties on the frame that takes the time to 5 s or past it (float steps may
    // need one more), and the step follows one frame later.
    EXPECT_GE(timeOutAt, 5.0 + step - 1e-6) << c.name;
    EXPECT_LE(timeOutAt, 5.0 + 2 * step + 1e-6) << c.name;
    EXPECT_EQ(h.engine().sceneName(), scene::Add) << c.name;
    EXPECT_GE(h.engine().sceneLoads(), 2u) << c.name << ": the time-out reloads the scene";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimeDeltas,
    ::testing::Values(DeltaCase{"zero", 0.0, false}, DeltaCase{"negative", -0.5, false},
                      DeltaCase{"nan", std::numeric_limits<double>::quiet_NaN(), false},
                      DeltaCase{"tiny", 1e-6, false}, DeltaCase{"sixtieth", 1.0 / 60, false},
                      DeltaCase{"quarter", 0.25, true}, DeltaCase{"just over the clamp", 0.34, true},
                      DeltaCase{"ten minutes", 600.0, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace nb
