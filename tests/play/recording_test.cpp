// Every play goes into the history as it happens: a mode's run question by question until its
// fail panel's retry or home ends it, and a level run level by level until its miss. Each
// record carries the mode, when it began, its score, and each question's outcome and time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/modes.h"
#include "tests/levels/level_rig.h"
#include "tests/play/play_harness.h"

namespace nb {
namespace {

using testing::gameScenes;

void dismissTutorials(Harness& h) {
    for (const auto& m : kPlayModes)
        if (!m.tutorialKey.empty()) h.store().setInt(m.tutorialKey, 1);
}

void open(Harness& h, std::string_view scene) {
    h.load(scene);
    h.frame();
    h.frame();
}

// Answers the question on screen and runs until the next one is up.
void answer(Harness& h, const char* which) {
    h.frame(0.25);
    h.engine().tap(which);
    h.run(1.0, 0.05);
}

TEST(Recording, AModeRunIsKeptQuestionByQuestionAndFinishedByTheFailPanel) {
    for (const char* leave : {"onretry", "onHome"}) {
        SCOPED_TRACE(leave);
        Harness h(gameScenes());
        dismissTutorials(h);
        h.clock().set({{2026, 12, 24}, 18, 5, 9});
        open(h, scene::Add);
        answer(h, "Right");
        answer(h, "Right");
        std::vector<PlayRecord> kept = h.history().records();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].kind, PlayKind::Run);
        EXPECT_EQ(kept[0].mode, "Add");
        EXPECT_EQ(kept[0].startedAt, "2026-12-24 18:05:09");
        EXPECT_EQ(kept[0].marks, "RR");
        EXPECT_EQ(kept[0].score, h.store().getInt("Score"));
        EXPECT_GT(kept[0].score, 0);
        EXPECT_FALSE(kept[0].finished) << "the run goes on";
        ASSERT_EQ(kept[0].timesMs.size(), 2u);
        EXPECT_GE(kept[0].timesMs[0], 200);  // the 0.25 s before the tap, give or take a frame
        EXPECT_LE(kept[0].timesMs[0], 400);

        // A time-out, then two wrong answers: the third life goes and the fail panel opens.
        for (double t = 0; t < 30 && h.history().records()[0].marks.size() < 3; t += 0.05) h.frame(0.05);
        h.run(1.0, 0.05);
        answer(h, "Wrong");
        answer(h, "Wrong");
        h.run(1.0, 0.05);
        kept = h.history().records();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].marks, "RRTWW");
        EXPECT_FALSE(kept[0].finished) << "a continue may still carry it on";
        ASSERT_TRUE(h.object("Failedpanel").activeInHierarchy());
        h.engine().click(leave);
        h.run(0.5, 0.05);
        kept = h.history().records();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].finished);
        EXPECT_EQ(kept[0].marks, "RRTWW");
        EXPECT_EQ(kept[0].count(Outcome::TimeOut), 1);
        EXPECT_EQ(kept[0].score, 2 * modeOf(scene::Add).tap.points);
    }
}

TEST(Recording, ANewRunAfterAFinishedOneIsANewRecord) {
    Harness h(gameScenes());
    dismissTutorials(h);
    h.store().setInt(key::Counter, 2);
    open(h, scene::DoubleIt);
    answer(h, "Wrong");
    h.run(1.0, 0.05);
    h.engine().click("onretry");
    h.run(0.5, 0.05);
    open(h, scene::DoubleIt);
    answer(h, "Right");
    const std::vector<PlayRecord> kept = h.history().records();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].marks, "W");
    EXPECT_TRUE(kept[0].finished);
    EXPECT_EQ(kept[1].mode, "DoubleIT");
    EXPECT_EQ(kept[1].marks, "R");
    EXPECT_FALSE(kept[1].finished);
}

TEST(Recording, ALevelRunGoesOnLevelByLevelUntilItsMiss) {
    test::LevelRig r;
    r.h.clock().set({{2026, 12, 24}, 9, 30, 0});
    r.open(3);
    r.h.frame(0.5);
    r.h.engine().click("Right");
    r.h.frame();
    r.h.frame();
    r.h.frame();
    std::vector<PlayRecord> kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].mode, "GamePlay");
    EXPECT_EQ(kept[0].marks, "R");
    EXPECT_EQ(kept[0].score, 3) << "the last level cleared";
    EXPECT_FALSE(kept[0].finished);
    EXPECT_EQ(kept[0].startedAt, "2026-12-24 09:30:00");
    EXPECT_EQ(r.h.store().getInt(key::Levels), 4);

    // Level 4: the clock runs out, which ends the run as a time-out.
    r.runToTimeOut();
    r.h.run(1.0, 0.05);
    kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].marks, "RT");
    EXPECT_TRUE(kept[0].finished);
    EXPECT_EQ(kept[0].score, 3);
    EXPECT_GE(kept[0].timesMs[1], 7000) << "the level's clock is 8 s";

    // Trying again is a new run; a wrong answer ends it at once.
    r.h.engine().click("Onretry");
    r.h.frame();
    r.h.frame();
    r.h.engine().click("Wrong");
    r.h.frame();
    kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].marks, "W");
    EXPECT_TRUE(kept[1].finished);
    EXPECT_EQ(kept[1].score, 3);
}

TEST(Recording, ALevelRecordLeftOpenGoesOnOnlyWhereItStopped) {
    test::LevelRig r;
    r.open(5);
    r.h.engine().click("Right");
    r.h.frame();
    r.h.engine().click("onHome");
    r.h.frame();
    // Level 6 again: the same run.
    r.open(std::nullopt);
    r.h.engine().click("Right");
    r.h.frame();
    std::vector<PlayRecord> kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].marks, "RR");
    EXPECT_EQ(kept[0].score, 6);
    // The level moved elsewhere (a restart at 1): that run is over, and a new one begins.
    r.open(1);
    kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].finished);
    r.h.engine().click("Right");
    r.h.frame();
    kept = r.h.history().records();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].marks, "R");
    EXPECT_EQ(kept[1].score, 1);
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

// RESET ALL erases every progress key either way; the history goes only when the player picks
// the card's second way, and stays on its first (the default of the card's words).
TEST(Recording, ResetAllKeepsTheHistoryUnlessThePlayerErasesItToo) {
    struct Case {
        const char* button;
        bool historyStays;
    };
    for (const Case c : {Case{"Resetallvalues", true}, Case{"resetWithHistory", false}}) {
        SCOPED_TRACE(c.button);
        test::LevelRig r;
        r.h.store().setInt("highscore", 12);
        r.open(4);
        r.h.engine().click("Right");
        r.h.frame();
        r.h.frame();
        r.h.engine().click("resetAsk");
        r.h.frame();
        ASSERT_TRUE(r.active("resetConfirm"));
        EXPECT_EQ(r.h.text("resetWithHistory"), "ALSO ERASE PLAY HISTORY");
        r.h.engine().click(c.button);
        r.h.frame();
        r.h.frame();
        EXPECT_FALSE(r.h.store().hasKey("highscore"));
        EXPECT_FALSE(r.h.store().hasKey(key::Levels));
        // Kept: the earlier run, finished because its level moved, and the new one's start is
        // not a record until it is answered; so answer once.
        r.h.engine().click("Right");
        r.h.frame();
        const std::vector<PlayRecord> kept = r.h.history().records();
        ASSERT_EQ(kept.size(), c.historyStays ? 2u : 1u);
        if (c.historyStays) {
            EXPECT_EQ(kept[0].score, 4);
            EXPECT_TRUE(kept[0].finished);
        }
        EXPECT_EQ(kept.back().score, 1) << "the new run, from level 1";
    }
}

}  // namespace
}  // namespace nb
