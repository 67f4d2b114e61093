// The window loop's pacing on a fake clock: when the next frame is due, how the wait is split,
// how much time a frame covers, and what a late frame does to the ones after it.
#include <gtest/gtest.h>

#include <random>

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
    EXPECT_DOUBLE_EQ(p.startFrame(10.0, Activity::Busy), 0.0);
    struct Case {
        Activity activity;
        double now;
        std::optional<double> wakeIn;
        double deadline;
    } cases[] = {
        // Busy: one refresh after the last deadline, however late the loop looks.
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

// The loop on a fake clock: it wakes `late(frame)` seconds after each deadline.
template <class Late>
std::vector<double> deadlines(FramePacer& p, double start, int frames, Late late) {
    std::vector<double> due;
    double now = start;
    for (int f = 0; f < frames; ++f) {
        p.startFrame(now, Activity::Busy);
        due.push_back(p.deadline(Activity::Busy, now, std::nullopt));
        now = due.back() + late(f);
    }
    return due;
}

TEST(FramePacer, DeadlinesAdvanceFromTheLastDeadlineNotTheWakeUp) {
    // Every wake-up a little late (up to 0.9 ms, as a busy machine gives): no drift at all.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> jitter(0, 0.0009);
    FramePacer p(kPeriod, 50.0);
    const auto due = deadlines(p, 50.0, 600, [&](int) { return jitter(gen); });
    for (std::size_t k = 0; k < due.size(); ++k) ASSERT_NEAR(due[k], 50.0 + double(k + 1) * kPeriod, 1e-9) << k;
}

TEST(FramePacer, AFrameLateByMoreThanAPeriodStartsANewCount) {
    struct Case {
        double late;          // how late frame 3 wakes
        double nextFromWake;  // when frame 4 is then due, after frame 3's wake-up
    } cases[] = {
        {0.0004, kPeriod - 0.0004},      // a little late: back on the beat
        {0.9 * kPeriod, 0.1 * kPeriod},  // nearly a period: still on the beat, one short gap
        {1.5 * kPeriod, kPeriod},        // more than a period: no chasing, a full period on
        {0.2, kPeriod},                  // a long stall (a slow disk, a debugger): the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.late);
        FramePacer p(kPeriod, 0.0);
        const auto due = deadlines(p, 0.0, 8, [&](int f) { return f == 2 ? c.late : 0.0; });
        const double wake3 = due[2] + c.late;
        EXPECT_NEAR(due[3] - wake3, c.nextFromWake, 1e-9);
        // And after it, a period between deadlines: never a burst of frames to catch up.
        for (std::size_t k = 4; k < due.size(); ++k) EXPECT_NEAR(due[k] - due[k - 1], kPeriod, 1e-9) << k;
    }
}

TEST(FramePacer, AfterAWaitOrUnderVsyncTheCountStartsFromTheFrame) {
    FramePacer idle(kPeriod, 0.0);
    idle.startFrame(0.0, Activity::Busy);
    idle.startFrame(3.0, Activity::Idle);  // input after three quiet seconds
    EXPECT_NEAR(idle.deadline(Activity::Busy, 3.0, std::nullopt), 3.0 + kPeriod, 1e-12);
    idle.startFrame(9.0, Activity::Hidden);
    EXPECT_NEAR(idle.deadline(Activity::Busy, 9.0, std::nullopt), 9.0 + kPeriod, 1e-12);

    // The present waited for the display: the frame starts just after it, the next one a
    // period on from there.
    FramePacer vsync(kPeriod, 0.0, true);
    vsync.startFrame(0.0, Activity::Busy);
    vsync.startFrame(kPeriod + 0.003, Activity::Busy);
    EXPECT_NEAR(vsync.deadline(Activity::Busy, kPeriod + 0.003, std::nullopt), 2 * kPeriod + 0.003, 1e-12);
}

TEST(FramePacer, AFrameCoversTheTimeSinceTheLastButNotTheTimeHidden) {
    FramePacer p(kPeriod, 0.0);
    EXPECT_DOUBLE_EQ(p.startFrame(0.0, Activity::Busy), 0.0);
    EXPECT_NEAR(p.startFrame(0.016, Activity::Busy), 0.016, 1e-12);
    EXPECT_NEAR(p.startFrame(0.050, Activity::Busy), 0.034, 1e-12);
    p.skipHidden(5.0);
    p.skipHidden(9.0);
    EXPECT_NEAR(p.startFrame(9.02, Activity::Hidden), 0.02, 1e-12) << "no catching up on the time spent hidden";
}

TEST(FramePacer, OnlyAnIdleLoopLetsInputStartTheFrame) {
    EXPECT_TRUE(FramePacer::inputStartsFrame(Activity::Idle));
    EXPECT_FALSE(FramePacer::inputStartsFrame(Activity::Busy)) << "input waits for the next refresh";
    EXPECT_FALSE(FramePacer::inputStartsFrame(Activity::Hidden));
    EXPECT_TRUE(FramePacer::preciseEnd(Activity::Busy));
    EXPECT_FALSE(FramePacer::preciseEnd(Activity::Idle)) << "an idle heartbeat may come a little early";
}

TEST(FramePacer, EventsAreAwaitedInWholeMillisecondsAndTheRestIsSlept) {
    // Whole milliseconds, stopping 1.5 ms or more before the deadline: the event wait may
    // overrun by up to a millisecond, the precise sleep does not.
    struct Case {
        double left;  // seconds to the deadline
        int ms;
    } cases[] = {{kPeriod, 15}, {0.0100, 8}, {0.0026, 1}, {0.0024, 0},
                 {0.0015, 0},   {0.0, 0},    {-0.5, 0},   {2.0, 1998}};
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacer::coarseWaitMs(1000.0 + c.left, 1000.0), c.ms) << c.left;
        if (c.ms > 0) {
            EXPECT_GE(c.left - c.ms / 1000.0, FramePacer::kPreciseMargin - 1e-9) << c.left;
        }
    }
}

TEST(SleepUntil, NeverWakesBeforeTheDeadline) {
    for (const double wait : {0.0, 0.0002, 0.0013, 0.004}) {
        const double deadline = monotonicSeconds() + wait;
        sleepUntil(deadline);
        EXPECT_GE(monotonicSeconds(), deadline) << wait;
    }
    sleepUntil(monotonicSeconds() - 1);  // a deadline gone by returns at once
}

}  // namespace
}  // namespace nb::desktop
