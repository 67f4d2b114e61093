// Game delta, time scale and the fixed step accumulator.
#include <cmath>
#include <limits>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Feeds the engine chosen real frame lengths and checks the game time that comes out: the delta
// handlers see, the running clock and the number of fixed steps. One probe in a small scene writes
// the deltas it reads into vectors, which are cleared before the frame being measured. A real
// delta is first bounded to between 0 and 1/3 s, then multiplied by the time scale or stopped by a
// hold, and steps of 0.02 s are cut from the result.
class GameTime : public EngineTest {
protected:
    void SetUp() override {
        scene("s", [this](SceneBuilder& b) {
            Probe& p = probeOn(b, journal, "P");
            p.onUpdate = [this](Probe& self) {
                seen.push_back(self.delta());
                unscaled.push_back(self.ctx().time.unscaledDeltaTime());
            };
            p.onFixed = [this](Probe& self) { fixedDeltas.push_back(self.delta()); };
        });
        open("s");
        frame(0);  // start handlers out of the way
        // The frame of no time was recorded as well, so without this the first measured delta
        // would not be seen[0]. The unscaled list keeps its entry, and a test that reads it has to
        // clear it first.
        seen.clear();
    }
    int fixedSteps() { return probe("P").fixedSteps; }

    std::vector<float> seen;         // deltaTime in each frame handler
    std::vector<float> unscaled;     // unscaledDeltaTime in each frame handler
    std::vector<float> fixedDeltas;  // deltaTime in each fixed step
};

// The cap comes before the scale: 600 s at scale 0.5 gives 1/3 * 0.5 = 1/6, not 1/3. Infinity is
// capped like any long frame, while negative and NaN deltas count as 0, so the clock cannot run
// backwards or turn into NaN.
TEST_F(GameTime, GameDeltaIsTheCappedRealDeltaTimesTheScale) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double dt;
        float scale;
        double expected;
    } cases[] = {
        {0, 1, 0},          {1e-6, 1, 1e-6},       {0.25, 1, 0.25},      {1.0 / 3, 1, 1.0 / 3},
        {0.34, 1, 1.0 / 3}, {600, 1, 1.0 / 3},     {inf, 1, 1.0 / 3},    {-1, 1, 0},
        {-1e-9, 1, 0},      {nan, 1, 0},           {0.25, 0.5f, 0.125},  {600, 0.5f, 1.0 / 6},
        {0.1, 2, 0.2},      {0.25, 0, 0},          {600, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale);
        engine().setTimeScale(c.scale);
        // The clock runs on from case to case, so only its growth over this one frame is compared.
        const double before = engine().gameTime();
        seen.clear();
        frame(c.dt);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FLOAT_EQ(seen[0], float(c.expected));
        EXPECT_NEAR(engine().gameTime() - before, c.expected, 1e-12);
    }
}

TEST_F(GameTime, TheUnscaledDeltaIsTheCappedRealDeltaWhateverTheScaleOrAHold) {
    struct Case {
        double dt;
        float scale;
        bool held;
        float game, real;
    } cases[] = {
        {0.25, 1, false, 0.25f, 0.25f},       {0.25, 0, false, 0, 0.25f},
        {0.25, 1, true, 0, 0.25f},            {0.1, 2, false, 0.2f, 0.1f},
        {600, 0, true, 0, float(1.0 / 3)},    {-1, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale << " held " << c.held);
        engine().setTimeScale(c.scale);
        // Scale and hold both stay set on the engine, so every case sets both, or the one before
        // would leak into it.
        engine().setHeld(c.held);
        seen.clear();
        unscaled.clear();
        frame(c.dt);
        ASSERT_EQ(unscaled.size(), 1u);
        EXPECT_FLOAT_EQ(seen[0], c.game);
        EXPECT_FLOAT_EQ(unscaled[0], c.real);
    }
}

// Game time moves only when neither hold is on. The test turns them off one at a time, the scene's
// first, to show that neither clears the other.
TEST_F(GameTime, TheHostsHoldStopsGameTimeApartFromTheScenesAndOutlivesALoad) {
    engine().setHostHeld(true);
    const double before = engine().gameTime();
    frames(30);
    EXPECT_DOUBLE_EQ(engine().gameTime(), before);
    EXPECT_EQ(fixedSteps(), 0);
    engine().load("s");
    // The load takes effect at the end of the first frame, so it is the second one that runs in
    // the new scene.
    frame();
    frame();
    EXPECT_TRUE(engine().hostHeld()) << "a scene load ends the scene's hold, not the host's";
    EXPECT_DOUBLE_EQ(engine().gameTime(), before);
    engine().setHeld(false);  // the scene letting go leaves the host's hold on
    frame();
    EXPECT_DOUBLE_EQ(engine().gameTime(), before);
    engine().setHostHeld(false);
    frame(0.25);
    EXPECT_NEAR(engine().gameTime() - before, 0.25, 1e-9);
}

// Time short of a whole step is carried to the next frame. At 0.05 s the first frame runs 2 steps
// and keeps 0.01 s; the second then has 0.06 s and runs 3, which makes the 5 expected. A frame of
// 1/3 s has room for 16 steps but stops at 8, hence 80 after ten of them.
TEST_F(GameTime, FixedStepCountsFromTheAccumulator) {
    struct Case {
        double dt;
        float scale;
        int frames;
        int steps;
    } cases[] = {
        {1.0 / 60, 1, 1, 0},      {1.0 / 60, 1, 2, 1},     {1.0 / 60, 1, 600, 500},
        {1.0 / 60, 1, 6000, 5000}, {1.0 / 30, 1, 90, 150},  {0.02, 1, 100, 100},
        {0.05, 1, 1, 2},          {0.05, 1, 2, 5},         {0.05, 1, 10, 25},
        {0.1, 1, 10, 50},         {0.16, 1, 5, 40},        {1.0 / 60, 0.5f, 600, 250},
        {0.05, 2, 10, 50},        {1.0 / 60, 0, 600, 0},   {0.25, 0, 10, 0},
        // More than kMaxFixedSteps wanted: the frame stops at the cap.
        {1.0 / 3, 1, 1, 8},       {1.0 / 3, 1, 10, 80},    {0.25, 1, 4, 32},
        {600, 1, 3, 24},          {0.25, 2, 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.scale << " frames "
                                        << c.frames);
        // Each case needs a fresh engine and probe: time left in the accumulator or steps already
        // counted would shift the totals.
        h.reset();
        SetUp();
        engine().setTimeScale(c.scale);
        int most = 0;
        for (int i = 0; i < c.frames; ++i) {
            const int before = fixedSteps();
            frame(c.dt);
            // The total alone could hide one frame that ran too many steps, so the largest rise
            // within a single frame is kept and held against the cap.
            most = std::max(most, fixedSteps() - before);
        }
        EXPECT_EQ(fixedSteps(), c.steps);
        EXPECT_LE(most, Engine::kMaxFixedSteps);
    }
}

// The same delta() call answers 0.02 inside a fixed step and the frame's 0.05 inside the frame
// handler, so the engine has to switch the value between the two.
TEST_F(GameTime, FixedStepsSeeTheFixedDelta) {
    frame(0.05);
    ASSERT_EQ(fixedDeltas.size(), 2u);
    for (float d : fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 0.05f) << "the frame handler sees the frame's delta again";
}

TEST_F(GameTime, NoFixedStepWithoutGameTimeAfterACappedFrame) {
    // The steps a capped frame could not run are dropped, not kept for frames that
    // have no game time of their own.
    for (double dt : {1.0 / 3, 0.34, 0.17, 600.0}) {
        SCOPED_TRACE(dt);
        frame(dt);
        const int after = fixedSteps();
        // Had the backlog been kept, 1/3 s less the 8 steps run would leave over 0.17 s, and this
        // frame would run steps with no time of its own.
        frame(0);
        EXPECT_EQ(fixedSteps(), after) << "a frame of no time";
        engine().setTimeScale(0);
        frames(5);
        EXPECT_EQ(fixedSteps(), after) << "time scale 0";
        // Back to normal speed, or the next length in the list would run no steps at all.
        engine().setTimeScale(1);
    }
}

TEST_F(GameTime, TimeScaleSetByAStartHandlerHoldsThatFrame) {
    scene("held", [this](SceneBuilder& b) {
        Probe& p = probeOn(b, journal, "H");
        p.onStart = [](Probe& self) { self.ctx().time.setTimeScale(0); };
        p.onUpdate = [this](Probe& self) { seen.push_back(self.delta()); };
    });
    engine().load("held");
    frame();  // the load takes effect at the end of this frame
    const double t = engine().gameTime();
    // The old scene's probe wrote to the same list during the loading frame, so that entry is
    // dropped.
    seen.clear();
    // The new scene's start handler runs within this frame, before the frame handler. The delta
    // must therefore follow the scale as it stands after the start handlers, or 0.1 s would slip
    // through.
    frame(0.1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_EQ(engine().gameTime(), t);
    EXPECT_EQ(probe("H").fixedSteps, 0);
}

}  // namespace
}  // namespace nb::test
