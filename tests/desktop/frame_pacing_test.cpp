// The window loop's pacing: when the next frame is due and how much time it covers.
#include <gtest/gtest.h>

#include "app/desktop/frame_pacing.h"

namespace nb::desktop {
namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FramePacer, TheFirstFrameIsDueAtOnce) {
    const FramePacer p(kPeriod, 100.0);
    EXPECT_DOUBLE_EQ(p.deadline(Activity::Busy, 100.0, std::nullopt), 100.0);
}

TEST(FramePacer, DeadlinesFollowWhatTheGameIsDoing) {
    FramePacer p(kPeriod, 10.0);
    EXPECT_DOUBLE_EQ(p.startFrame(10.0), 0.0);
    struct Case {
        Activity activity;
        double now;
        std::optional<double> wakeIn;
        double deadline;
    } cases[] = {
        // Busy: one refresh after the last frame began, however late the loop looks.
        {Activity::Busy, 10.005, std::nullopt, 10.0 + kPeriod},
        {Activity::Busy, 10.010, 0.001, 10.0 + kPeriod},
        // Idle: the heartbeat, or sooner when the ad service will change by itself.
        {Activity::Idle, 10.5, std::nullopt, 10.75},
        {Activity::Idle, 10.5, 0.1, 10.6},
        {Activity::Idle, 10.5, 3.0, 10.75},
        // Hidden: a slow look.
        {Activity::Hidden, 12.0, 0.01, 13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "activity " << int(c.activity) << " at " << c.now);
        EXPECT_NEAR(p.deadline(c.activity, c.now, c.wakeIn), c.deadline, 1e-12);
    }
}

TEST(FramePacer, AFrameCoversTheTimeSinceTheLastButNotTheTimeHidden) {
    FramePacer p(kPeriod, 0.0);
    EXPECT_DOUBLE_EQ(p.startFrame(0.0), 0.0);
    EXPECT_NEAR(p.startFrame(0.016), 0.016, 1e-12);
    EXPECT_NEAR(p.startFrame(0.050), 0.034, 1e-12);
    p.skipHidden(5.0);
    p.skipHidden(9.0);
    EXPECT_NEAR(p.startFrame(9.02), 0.02, 1e-12) << "no catching up on the time spent hidden";
}

TEST(FramePacer, OnlyAnIdleLoopLetsInputStartTheFrame) {
    EXPECT_TRUE(FramePacer::inputStartsFrame(Activity::Idle));
    EXPECT_FALSE(FramePacer::inputStartsFrame(Activity::Busy)) << "input waits for the next refresh";
    EXPECT_FALSE(FramePacer::inputStartsFrame(Activity::Hidden));
}

TEST(FramePacer, WaitsRoundUpToWholeMilliseconds) {
    struct Case {
        double deadline, now;
        int ms;
    } cases[] = {{1.0, 0.9921875, 8}, {1.0, 0.9999, 1}, {1.0, 1.0, 0}, {1.0, 1.5, -500}, {2.0, 1.5, 500}};
    for (const Case& c : cases) EXPECT_EQ(FramePacer::waitMs(c.deadline, c.now), c.ms) << c.now;
}

}  // namespace
}  // namespace nb::desktop
