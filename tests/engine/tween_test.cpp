// Fades and shakes on game time.
#include <cmath>

#include "tests/engine/probe.h"

namespace nb::test {
namespace {

// Runs fades on an image and shakes on the main camera, and checks their values frame by frame
// against game time. A default frame is 1/60 s, so a tween of one second takes 60 frames, and the
// frame counts in the tests are worked out from that. Tweens are started through the engine and
// advance only as frames run, and active() tells whether one is still under way. The tests look
// above all at the last frame, where a fade must land on its end value and a shake must put its
// target back at rest.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        scene("s", [this](SceneBuilder& b) {
            GameObject& panel = b.object("panel");
            panel.setSize({720, 1280});
            panel.add<Image>();
            probeOn(b, journal, "P");
        });
        open("s");
        frame();
    }
    Image& panel() { return *harness().object("panel").get<Image>(); }
    GameTweens& tweens() { return engine().tweens(); }
    Vec3 camera() { return engine().mainCamera().localPosition(); }
    static float distance(Vec3 a, Vec3 b) {
        return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
    }
};

TEST_F(TweenTest, FadeMovesFromStartToEndOverItsDuration) {
    struct Case {
        float from, to, duration;
    } cases[] = {{1, 0, 1.3f}, {0, 1, 0.5f}, {0.3f, 0.7f, 1}, {0.1f, 0.3f, 0.25f},
                 {0.9f, 0.2f, 2}, {0.5f, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in " << c.duration);
        // A value that no case starts from, so the check after fade() proves that the call itself
        // set the start value without waiting for a frame.
        panel().setAlpha(0.42f);
        tweens().fade(panel(), c.from, c.to, c.duration);
        EXPECT_FLOAT_EQ(panel().alpha(), c.from) << "the start value is set at once";
        // 1.3 s is 78 frames. The loop runs all but the last of them, so that the finishing frame
        // can be checked by itself.
        const int total = int(std::lround(c.duration * 60));
        for (int i = 1; i < total; ++i) {
            frame();
            ASSERT_NEAR(panel().alpha(), c.from + (c.to - c.from) * i / (c.duration * 60), 1e-4)
                << "frame " << i;
        }
        EXPECT_TRUE(tweens().active());
        frame();
        // Compared without tolerance: interpolation alone could miss the end value by a rounding
        // error, which would leave an image almost but not quite transparent.
        EXPECT_EQ(panel().alpha(), c.to) << "ends exactly at the end value";
        EXPECT_FALSE(tweens().active());
        frame();
        EXPECT_EQ(panel().alpha(), c.to);
    }
}

TEST_F(TweenTest, FadeRunsOnGameTime) {
    tweens().fade(panel(), 1, 0, 2);
    frames(30);
    EXPECT_NEAR(panel().alpha(), 0.75f, 1e-4);
    engine().setTimeScale(0);
    frames(120);
    EXPECT_NEAR(panel().alpha(), 0.75f, 1e-4) << "held by a time scale of 0";
    engine().setTimeScale(0.5f);
    frames(30);
    // 30 frames at half speed are 0.25 s of game time, an eighth of the 2 s fade, so alpha drops
    // by 0.125.
    EXPECT_NEAR(panel().alpha(), 0.625f, 1e-4);
    engine().setTimeScale(1);
    frame(600);  // a long frame counts only 1/3 s
    EXPECT_NEAR(panel().alpha(), 0.625f - 1.0f / 6, 1e-4);
    // 0.5, 0.25 and 1/3 s have passed, which leaves 11/12 s of the fade, exactly 55 frames.
    frames(55);
    EXPECT_EQ(panel().alpha(), 0);
    EXPECT_FALSE(tweens().active());
}

TEST_F(TweenTest, NewFadeOfTheSameImageReplacesTheRunningOne) {
    tweens().fade(panel(), 1, 0, 1);
    frames(30);
    // The first fade is only halfway here. If it kept running next to the new one, both would
    // write the same alpha.
    tweens().fade(panel(), 0, 1, 2);
    EXPECT_FLOAT_EQ(panel().alpha(), 0);
    frames(60);
    EXPECT_NEAR(panel().alpha(), 0.5f, 1e-4);
    tweens().fade(panel(), 0.2f, 0.8f, 0);  // no duration: straight to the end
    // A duration of 0 must not be divided by. The end value is set in the call, and the fade that
    // was running is dropped too, since nothing is active afterwards.
    EXPECT_FLOAT_EQ(panel().alpha(), 0.8f);
    EXPECT_FALSE(tweens().active());
}

TEST_F(TweenTest, ShakeMovesTheTargetAndReturnsItToRest) {
    // Placed away from its usual spot, so the shake must return the camera to where it stood and
    // not to some fixed position.
    engine().mainCamera().setLocalPosition({0.25f, 0.6f, -10});
    const Vec3 rest = camera();
    ShakeParams p;  // the failure shake: 1 s, strength 0.2, vibrato 20, randomness 90
    tweens().shake(engine().mainCamera(), p);
    float furthest = 0;
    int moved = 0;
    // 59 of the shake's 60 frames; the last one, which brings the camera back, is checked after
    // the loop.
    for (int i = 0; i < 59; ++i) {
        frame();
        const float d = distance(camera(), rest);
        furthest = std::max(furthest, d);
        moved += d > 1e-4f;
        EXPECT_FLOAT_EQ(camera().z, rest.z) << "moves in the plane only";
    }
    EXPECT_GE(moved, 35) << "a wobble passes through rest between segments";
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, p.strength + 1e-5f);
    frame();
    EXPECT_LT(distance(camera(), rest), 1e-5f);
    EXPECT_FALSE(tweens().active());
    EXPECT_EQ(harness().events().take(), Lines{"shake"});
}

// A second shake starts while the first has the camera off its rest position. If it took that
// shifted place as its own rest, the camera would stay displaced once both were over. The two
// halves cover both orders of ending: the later shake ending first, and the later shake ending
// last.
TEST_F(TweenTest, OverlappingShakesLeaveTheTargetAtRest) {
    const Vec3 rest = camera();
    ShakeParams longer;
    ShakeParams shorter;
    shorter.duration = 0.5f;
    shorter.strength = 0.4f;
    tweens().shake(engine().mainCamera(), longer);
    frames(20);
    tweens().shake(engine().mainCamera(), shorter);  // starts and ends inside the first
    // 20 + 35 = 55 frames. The shorter shake ran from frame 20 to frame 50, and its end must
    // neither stop the first one nor snap the camera to rest.
    frames(35);  // the second is over, the first has 5 frames to go
    EXPECT_TRUE(tweens().active());
    EXPECT_GT(distance(camera(), rest), 0) << "the first one still moves it";
    frames(5);
    EXPECT_LT(distance(camera(), rest), 1e-5f);
    tweens().shake(engine().mainCamera(), longer);
    frames(30);
    tweens().shake(engine().mainCamera(), longer);  // ends after the first
    // The first shake ends 30 frames in, the second at 60, so rest is only due after both.
    frames(60);
    EXPECT_LT(distance(camera(), rest), 1e-5f);
}

TEST_F(TweenTest, ShakeHeldByTimeScaleZero) {
    const Vec3 rest = camera();
    tweens().shake(engine().mainCamera(), ShakeParams{});
    engine().setTimeScale(0);
    frames(120);
    EXPECT_EQ(camera(), rest) << "not moved at all";
    EXPECT_TRUE(tweens().active());
    engine().setTimeScale(1);
    // The held frames used up none of the shake's second, so it still needs all 60 frames to
    // finish.
    frames(60);
    EXPECT_LT(distance(camera(), rest), 1e-5f);
    EXPECT_FALSE(tweens().active());
}

TEST_F(TweenTest, ReducedMotionJumpsFadesAndKeepsShakesStill) {
    tweens().setInstant(true);
    const Vec3 rest = camera();
    tweens().fade(panel(), 1, 0, 1.3f);
    EXPECT_FLOAT_EQ(panel().alpha(), 0);
    tweens().shake(engine().mainCamera(), ShakeParams{});
    EXPECT_EQ(harness().events().take(), Lines{"shake"}) << "the shake is still reported";
    // 70 frames outlast the one second a shake would take, so a late start or a final jump would
    // show as well.
    for (int i = 0; i < 70; ++i) {
        frame();
        ASSERT_EQ(camera(), rest);
    }
    EXPECT_FALSE(tweens().active());
    // The switch acts when a tween starts, so the fade begun after this line runs over time again.
    tweens().setInstant(false);
    tweens().fade(panel(), 1, 0, 1);
    EXPECT_TRUE(tweens().active());
}

}  // namespace
}  // namespace nb::test
