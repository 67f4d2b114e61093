// Each mode's numbers, written out here and checked by playing: the points and the wait of a
// right answer on each path, and the countdown and reload wait of the timer each scene carries
// on each path. The expected values come from the game's design, not from the mode table.
#include <gtest/gtest.h>

#include <string>

#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

void answerRight(ModeGame& g, Wiring path) {
    if (path == Wiring::Button)
        g.h.engine().click("Right");
    else
        g.h.engine().tap("Right");
    g.h.frame(0.01);
}

struct RightAnswer {
    std::string_view scene;
    Wiring path;
    int points;
    double wait;  // seconds until the next question
};
constexpr RightAnswer kRightAnswers[] = {
    {"Add", Wiring::Tap, 1, 0.3},          {"Add", Wiring::Button, 1, 1.0},
    {"New Scene 4", Wiring::Tap, 1, 0.3},  {"New Scene 4", Wiring::Button, 1, 1.0},
    {"DoubleIT", Wiring::Tap, 4, 0.3},     {"DoubleIT", Wiring::Button, 1, 0.5},
    {"TrippleIT", Wiring::Tap, 6, 0.3},    {"TrippleIT", Wiring::Button, 6, 0.5},
    {"InverseIT", Wiring::Tap, 5, 0.3},    {"InverseIT", Wiring::Button, 6, 0.5},
    {"NextNumber", Wiring::Tap, 5, 0.3},   {"NextNumber", Wiring::Button, 6, 0.5},
    {"Avarage", Wiring::Tap, 5, 0.3},      {"Avarage", Wiring::Button, 6, 0.5},
};

TEST(ModeNumbers, PointsAndWaitOfARightAnswerOnEachPath) {
    for (const RightAnswer& c : kRightAnswers) {
        SCOPED_TRACE(::testing::Message() << c.scene << " " << ::testing::PrintToString(c.path));
        ModeGame g(c.path);
        g.dismissTutorials();
        const std::string_view scoreKey = requireMode(c.scene).scoreKey;
        g.h.store().setInt(scoreKey, 7);
        g.start(c.scene, 0.01);
        answerRight(g, c.path);
        EXPECT_EQ(g.h.store().getInt(scoreKey), 7 + c.points);
        EXPECT_NEAR(g.secondsUntilReload(), c.wait, 0.015);
    }
}

struct TimeOut {
    std::string_view scene;
    Wiring path;
    std::string_view timer;
    double countdown;  // seconds from the question to the time-out
    double wait;       // seconds from the time-out to the next question
};
constexpr TimeOut kTimeOuts[] = {
    {"Add", Wiring::Tap, "TimerScript", 5, 0.4},
    {"Add", Wiring::Button, "TimerScript", 5, 0.4},
    {"New Scene 4", Wiring::Tap, "TimerScript1", 5, 0.4},
    {"New Scene 4", Wiring::Button, "TimerScript1", 5, 0.4},
    {"DoubleIT", Wiring::Tap, "TimeScript2X", 5, 0.4},
    {"DoubleIT", Wiring::Button, "TimerScript2X", 5, 0.2},
    {"TrippleIT", Wiring::Tap, "TimeScript3X", 5, 0.4},
    {"TrippleIT", Wiring::Button, "TimeScript3X", 5, 0.4},
    {"InverseIT", Wiring::Tap, "TimeScriptInverse", 5, 0.4},
    {"InverseIT", Wiring::Button, "TimeScriptInverse", 5, 0.4},
    {"NextNumber", Wiring::Tap, "TimeScriptNextNumber", 5, 0.4},
    {"NextNumber", Wiring::Button, "TimeScriptNextNumber", 5, 0.4},
    {"Avarage", Wiring::Tap, "TimeScriptNextAvarage", 7, 0.4},
    {"Avarage", Wiring::Button, "TimeScriptNextAvarage", 7, 0.4},
};

TEST(ModeNumbers, CountdownAndReloadWaitOfEachScenesTimer) {
    for (const TimeOut& c : kTimeOuts) {
        SCOPED_TRACE(::testing::Message() << c.scene << " " << ::testing::PrintToString(c.path));
        ModeGame g(c.path);
        g.dismissTutorials();
        g.start(c.scene, 0.01);
        ASSERT_NE(g.timer(), nullptr);
        EXPECT_EQ(g.timer()->className(), c.timer);
        double t = 0.01;  // the starting frame counted
        while (!g.h.store().hasKey(key::Counter) && t < 20) {
            g.h.frame(0.01);
            t += 0.01;
        }
        EXPECT_EQ(g.h.store().getInt(key::Counter), 1);
        // The step follows the empty bar by one frame.
        EXPECT_NEAR(t, c.countdown + 0.01, 0.015);
        EXPECT_NEAR(g.secondsUntilReload(), c.wait, 0.015);
        EXPECT_EQ(g.h.store().getInt(key::Counter), 1);
    }
}

}  // namespace
}  // namespace nb
