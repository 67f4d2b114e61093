// The daily challenge on its real scene: the date's fifteen questions for everyone, the day's
// first attempt counted and later ones unranked, an attempt taken up where it stopped, the
// result card with its symbols and streak, and the share of the day's result.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/play/daily_controller.h"
#include "game/play/daily_plan.h"
#include "tests/play/play_harness.h"

namespace nb {
namespace {

using testing::gameScenes;
using testing::diceShown;

TEST(DailyPlan, FifteenQuestionsOfEveryModeRisingInSize) {
    // The dates include 28 February of an ordinary year and 29 February of a leap year.
    for (const LocalDate d : {LocalDate{2026, 12, 24}, LocalDate{2027, 2, 28}, LocalDate{2028, 2, 29}}) {
        SCOPED_TRACE(d.text());
        const DailyPlan plan = dailyPlan(d);
        std::map<std::string_view, int> perMode;
        for (const PlannedQuestion& q : plan) ++perMode[q.mode->scene];
        EXPECT_EQ(perMode.size(), 6u) << "every mode of the menu";
        // Six modes with at least two questions each take twelve of the fifteen places and leave
        // three free.
        for (const auto& [mode, n] : perMode) EXPECT_GE(n, 2) << mode;
        const Tier sizes[] = {Tier::TwoDice,   Tier::TwoDice,   Tier::TwoDice,   Tier::TwoDice,
                              Tier::TwoDice,   Tier::ThreeDice, Tier::ThreeDice, Tier::ThreeDice,
                              Tier::ThreeDice, Tier::ThreeDice, Tier::FourDice,  Tier::FourDice,
                              Tier::FourDice,  Tier::FourDiceHigher, Tier::FourDiceHigher};
        // The sizes are fixed by position, whatever the date: five questions with two dice, five
        // with three, three with four, then two of the higher four-dice tier.
        for (int i = 0; i < kDailyQuestions; ++i) EXPECT_EQ(plan[std::size_t(i)].size, sizes[i]) << i;
        std::set<std::uint32_t> seeds;
        for (const PlannedQuestion& q : plan) seeds.insert(q.seed);
        // Fifteen different seeds, so no two questions of a day are drawn from the same one.
        EXPECT_EQ(seeds.size(), 15u);
    }
    // The seed is the date read as one number: 2026 * 10000 + 12 * 100 + 24.
    EXPECT_EQ(dailySeed({2026, 12, 24}), 20261224u);
    EXPECT_NE(dailyPlan({2026, 12, 24})[0].seed, dailyPlan({2026, 12, 25})[0].seed);
}

TEST(DailyText, TimeSymbolsAndShare) {
    struct TimeCase {
        std::int64_t ms;
        const char* text;
    };
    // Time is rounded to the nearest second before it is split into minutes. So 59,499 ms is 59 s,
    // while 59,500 ms rounds to 60 s and reads "1 min 0 s". A negative time shows as zero.
    for (const TimeCase& c : {TimeCase{0, "0 s"}, TimeCase{499, "0 s"}, TimeCase{500, "1 s"},
                              TimeCase{48'200, "48 s"}, TimeCase{59'499, "59 s"}, TimeCase{59'500, "1 min 0 s"},
                              TimeCase{108'000, "1 min 48 s"}, TimeCase{-5, "0 s"}})
        EXPECT_EQ(dailyTime(c.ms), c.text) << c.ms;
    // Each mark becomes one symbol of three bytes; R, W and T have one each.
    EXPECT_EQ(dailySymbols("RRWTR"), "\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x97\xe2\x80\x93\xe2\x9c\x93");

    PlayRecord a;
    a.day = "2026-12-24";
    // Fifteen answers of 3200 ms make 48,000 ms, the "48 s" below, and the two wrong ones leave
    // 13.
    for (int i = 0; i < 15; ++i) a.add(i == 3 || i == 9 ? Outcome::Wrong : Outcome::Right, 3200);
    EXPECT_EQ(dailyShareText(a),
              "Numblaze daily 2026-12-24: 13/15 in 48 s\n"
              "\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x97\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93"
              "\xe2\x9c\x93\xe2\x9c\x97\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93\xe2\x9c\x93\n");
}

TEST(DailyStreak, CountsDaysInARowUpToTodayOrYesterday) {
    auto played = [](const char* day, bool finished = true) {
        PlayRecord r;
        r.kind = PlayKind::Daily;
        r.day = day;
        r.finished = finished;
        return r;
    };
    // 2027 is no leap year, so the day before 1 March is 28 February and the cases cross a month's
    // end.
    const LocalDate today{2027, 3, 1};
    struct Case {
        std::vector<PlayRecord> records;
        std::vector<std::string> folded;
        int streak;
    };
    // A streak may end yesterday because today can still be played. An unfinished attempt today
    // adds nothing and breaks nothing. In the last case the two folded days and today's record
    // join up to three.
    const Case cases[] = {
        {{}, {}, 0},
        {{played("2027-03-01")}, {}, 1},
        {{played("2027-02-28"), played("2027-03-01")}, {}, 2},
        {{played("2027-02-28")}, {}, 1},                                   // today not played yet
        {{played("2027-02-27"), played("2027-03-01")}, {}, 1},             // a day missed
        {{played("2027-02-28"), played("2027-03-01", false)}, {}, 1},     // today's not finished
        {{played("2027-03-01")}, {"2027-02-27", "2027-02-28"}, 3},        // folded days count
    };
    for (const Case& c : cases) EXPECT_EQ(dailyStreak(c.records, c.folded, today), c.streak);
}

struct Daily : ::testing::Test {
    // The date must be set before a scene loads, since it decides the questions. The time of day
    // turns up again in startedAt.
    Daily() : h(gameScenes()) { h.clock().set({{2026, 12, 24}, 8, 15, 0}); }
    void open() {
        h.load(scene::Daily);
        h.frame();
        h.frame();
    }
    // Answers the question on the table: right or wrong after `seconds`.
    void answer(bool right, double seconds) {
        // Keep `seconds` below the mode's clock, or the question times out before the tap.
        h.run(seconds);
        h.engine().tap(right ? "Right" : "Wrong");
        // Runs 0.05 s past the wait, so the next question is on the table when this returns. That
        // 0.05 s already counts towards the next answer's time.
        h.run(DailyController::kNextWait + 0.05);
    }
    // Looked up on each call, so no pointer is kept across a scene load.
    DailyController& controller() { return *h.object("DailyController").get<DailyController>(); }
    Harness h;
};

TEST_F(Daily, AsksTheDatesQuestionsOnTheirModesClocks) {
    open();
    EXPECT_EQ(h.text("dateText"), "2026-12-24");
    EXPECT_EQ(h.text("progressText"), "QUESTION 1 OF 15");
    EXPECT_EQ(h.text("ModeName"), "TRIPLE");
    // TRIPLE of the two dice below: 3 * (6 + 5) = 33.
    EXPECT_EQ(h.text("RightText"), "33");
    EXPECT_EQ(diceShown(h.engine()), (std::vector<std::string>{"die-6", "die-5"}));
    // TRIPLE's own clock is 5 s: nothing at 4.9 s, a time-out by 5.1 s.
    h.run(4.9);
    EXPECT_EQ(controller().attempt().marks, "");
    h.run(0.2);
    EXPECT_EQ(controller().attempt().marks, "T");
    // The time-out came partway through the last 0.2 s, so a full wait from here is enough to
    // bring up the second question.
    h.run(DailyController::kNextWait);
    EXPECT_EQ(h.text("progressText"), "QUESTION 2 OF 15");
    EXPECT_EQ(h.text("ModeName"), "NEGATIVE");
    // The second question also has two dice, so dice left over from the first would make four.
    EXPECT_EQ(diceShown(h.engine()).size(), 2u) << "the first question's dice are gone";
}

TEST_F(Daily, TheFirstAttemptCountsAndTheResultCardSaysAllOfIt) {
    open();
    // Indexes 3 and 9 are the fourth and tenth questions, the two W's in the marks below. At 3.15
    // s each answer stays inside TRIPLE's 5 s clock.
    for (int i = 0; i < kDailyQuestions; ++i) answer(i != 3 && i != 9, 3.15);
    ASSERT_TRUE(h.object("dailyResult").activeInHierarchy());
    EXPECT_EQ(h.text("resultDate"), "2026-12-24");
    EXPECT_EQ(h.text("resultScore"), "13/15");
    // Each question took 3.15 s, the last 0.05 s of the wait before it and a frame: about 3.2 s.
    EXPECT_EQ(h.text("resultTime"), "in 48 s");
    EXPECT_EQ(h.text("resultMarks"), dailySymbols("RRRWRRRRRWRRRRR"));
    EXPECT_EQ(h.text("resultStreak"), "1 day played in a row");
    EXPECT_EQ(h.text("resultNote"), "Your first attempt today: this one counts.");

    // records() is copied here, so the checks on `kept` do not depend on what the replay adds
    // later.
    const std::vector<PlayRecord> kept = h.history().records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, PlayKind::Daily);
    EXPECT_EQ(kept[0].day, "2026-12-24");
    EXPECT_EQ(kept[0].startedAt, "2026-12-24 08:15:00");
    EXPECT_TRUE(kept[0].ranked);
    EXPECT_TRUE(kept[0].finished);
    EXPECT_EQ(kept[0].score, 13);
    EXPECT_TRUE(h.store().values().empty()) << "the daily writes none of the game's keys";

    // A replay is played and shown, but unranked; coming back shows the day's counted result.
    h.engine().click("dailyReplay");
    h.frame();
    EXPECT_FALSE(h.object("dailyResult").activeInHierarchy());
    EXPECT_EQ(h.text("progressText"), "QUESTION 1 OF 15");
    EXPECT_EQ(h.text("RightText"), "33") << "the same questions";
    // All right, and faster than the first attempt: the replay beats the counted 13/15, so it
    // would show below if it took its place.
    for (int i = 0; i < kDailyQuestions; ++i) answer(true, 1);
    EXPECT_EQ(h.text("resultScore"), "15/15");
    EXPECT_EQ(h.text("resultNote"), "A replay: not ranked. Your first attempt today counts.");
    h.engine().click("onHome2");
    h.frame();
    // The day already has a finished attempt, so opening the scene again leads straight to the
    // result card rather than to a question.
    open();
    ASSERT_TRUE(h.object("dailyResult").activeInHierarchy());
    EXPECT_EQ(h.text("resultScore"), "13/15");
    // The replay is kept too, as a second record after the counted one.
    ASSERT_EQ(h.history().records().size(), 2u);
    EXPECT_FALSE(h.history().records()[1].ranked);
}

TEST_F(Daily, AnAttemptLeftInTheMiddleGoesOnWhereItStopped) {
    open();
    answer(true, 1);
    answer(false, 1);
    answer(true, 1);
    // answer() returns with the next question up, so after three answers this is the fourth. Its
    // number and dice are noted to compare after the return.
    const std::string fourth = h.text("RightText");
    const std::vector<std::string> fourthDice = diceShown(h.engine());
    // Leaving by the pause card keeps the record with its three marks, still unfinished; that is
    // what the next open() picks up.
    h.engine().click("pauseButton");
    h.engine().click("pauseHome");
    h.frame();
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    ASSERT_EQ(h.history().records().size(), 1u);
    EXPECT_EQ(h.history().records()[0].marks, "RWR");
    EXPECT_FALSE(h.history().records()[0].finished);

    open();
    EXPECT_EQ(h.text("progressText"), "QUESTION 4 OF 15");
    EXPECT_EQ(h.text("RightText"), fourth);
    EXPECT_EQ(diceShown(h.engine()), fourthDice);
    // Starts at 3 because three questions are answered already: twelve more right ones and the two
    // from before make 14.
    for (int i = 3; i < kDailyQuestions; ++i) answer(true, 1);
    EXPECT_EQ(h.text("resultScore"), "14/15");
    EXPECT_EQ(h.history().records().size(), 1u) << "one attempt, taken up again";
    EXPECT_TRUE(h.history().records()[0].ranked);
}

TEST_F(Daily, EveryoneGetsTheSameQuestionsOnADateAndAnotherDateGetsOthers) {
    open();
    const std::string first = h.text("RightText") + " " + h.text("Wrongtext");
    const std::vector<std::string> dice = diceShown(h.engine());
    Harness other(gameScenes());
    // Same date, almost sixteen hours later: only the date may matter, not the time of day.
    other.clock().set({{2026, 12, 24}, 23, 59, 0});
    other.random().seed(99);  // the game's own random plays no part
    other.load(scene::Daily);
    other.frame();
    EXPECT_EQ(other.text("RightText") + " " + other.text("Wrongtext"), first);
    EXPECT_EQ(diceShown(other.engine()), dice);

    Harness tomorrow(gameScenes());
    // One second past midnight is enough for the new day's questions.
    tomorrow.clock().set({{2026, 12, 25}, 0, 0, 1});
    tomorrow.load(scene::Daily);
    tomorrow.frame();
    EXPECT_EQ(tomorrow.text("dateText"), "2026-12-25");
    // Joins mode name, first die and right answer in the same order on both sides; `first` is cut
    // at its space to leave the right answer alone. One difference among the three is enough.
    EXPECT_NE(tomorrow.text("ModeName") + diceShown(tomorrow.engine()).front() + tomorrow.text("RightText"),
              h.text("ModeName") + dice.front() + first.substr(0, first.find(' ')));
}

TEST_F(Daily, TheShareSendsTheDaysResultThroughTheShareSheet) {
    // Yesterday's attempt makes a streak of two.
    PlayRecord yesterday;
    // Put straight into the history as a finished daily, before the scene opens, so that today's
    // attempt continues a streak.
    yesterday.kind = PlayKind::Daily;
    yesterday.day = "2026-12-23";
    yesterday.finished = true;
    yesterday.ranked = true;
    h.history().keep(yesterday);
    open();
    for (int i = 0; i < kDailyQuestions; ++i) answer(i != 3 && i != 9, 3.15);
    EXPECT_EQ(h.text("resultStreak"), "2 days played in a row");
    // Clears away the events of playing, so that only what the share causes is searched.
    h.events().take();
    h.engine().click("dailyShare");
    h.frame();
    const std::vector<std::string> events = h.events().take();
    // The event line shows text with its controls written out, so each newline of the share text
    // is a backslash and an n here. The whole result travels as the subject.
    const std::string subject =
        "android call putExtra \"android.intent.extra.SUBJECT\" \"Numblaze daily 2026-12-24: 13/15 in 48 s\\n" +
        dailySymbols("RRRWRRRRRWRRRRR") + "\\n\"";
    // The three searches check that the calls were made, not their order or what else was sent.
    EXPECT_NE(std::find(events.begin(), events.end(), subject), events.end()) << ::testing::PrintToString(events);
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "android call putExtra \"android.intent.extra.TEXT\" \"https://example.org/numblaze\""),
              events.end());
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "android static android.content.Intent createChooser \"Share Via\""),
              events.end());
}

}  // namespace
}  // namespace nb
