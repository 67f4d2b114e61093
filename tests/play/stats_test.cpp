// The Stats scene's figures from a history: groups, accuracy, medians, streaks, the chart's
// last runs and the answer-time histogram, with folded records counted like whole ones.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/play/history_csv.h"
#include "game/play/play_stats.h"

namespace nb {
namespace {

// The times are read by the index of their mark, so there must be at least as many times as marks.
// Each record comes out finished; a test that needs an open one clears the flag afterwards.
PlayRecord play(PlayKind kind, std::string mode, std::int32_t score, std::string marks,
                std::vector<std::int32_t> times) {
    PlayRecord r;
    r.kind = kind;
    r.mode = std::move(mode);
    r.score = score;
    for (std::size_t i = 0; i < marks.size(); ++i) r.add(Outcome(marks[i]), times[i]);
    r.finished = true;
    return r;
}

// The runs stand oldest first, which the checks of the last runs rely on. The figures in the tests
// below are worked out from these numbers, so a change here moves most of them.
std::vector<PlayRecord> someHistory() {
    PlayRecord daily = play(PlayKind::Daily, "Daily", 2, "RRW", {1000, 1000, 1000});
    daily.day = "2026-12-23";
    return {
        play(PlayKind::Run, "Add", 5, "RRRWT", {1000, 1200, 800, 2000, 5000}),
        play(PlayKind::Run, "New Scene 4", 7, "RRRRW", {600, 700, 900, 1100, 3000}),
        play(PlayKind::Run, "DoubleIT", 8, "RRT", {400, 450, 5000}),
        play(PlayKind::Practice, "Avarage", 2, "RWR", {6000, 7000, 2500}),
        daily,
    };
}

// A fixed day keeps the daily streak independent of the machine's clock. The daily in the history
// above is from the day before.
const LocalDate kToday{2026, 12, 24};
// One spoken name for each group, in the order of statsGroups(): the second name, "Double", speaks
// for "DoubleIT".
const std::vector<std::string> kNames{"Sum",    "Double", "Triple",   "Negative", "Next",
                                      "Average", "Levels", "Practice", "Daily"};

TEST(PlayStats, GroupsCountRunsOfBothSumScenesAndPracticeAndDailyApart) {
    EXPECT_EQ(statsGroups(), (std::vector<std::string>{"Add", "DoubleIT", "TrippleIT", "InverseIT", "NextNumber",
                                                       "Avarage", "Levels", "Practice", "Daily"}));
    const PlayStats s = playStats(someHistory(), {}, kToday);
    EXPECT_EQ(s.plays, 5);
    EXPECT_FALSE(s.empty());
    struct Row {
        const char* group;
        std::int32_t plays, right, wrong, timeouts, best, streak;
        std::optional<std::int32_t> accuracy, median;
    };
    // Add joins the runs of "Add" and "New Scene 4": 3 + 4 right of 10 questions is 70 %, and the
    // fifth of its nine sorted answers is 1000 ms. DoubleIT has two answers, so its median is the
    // mean of 400 and 450, which is 425. Two right of three is 66 %, rounded down. A group without
    // plays has no accuracy and no median, rather than zeros.
    for (const Row& row : {
             Row{"Add", 2, 7, 2, 1, 7, 4, 70, 1000},
             Row{"DoubleIT", 1, 2, 0, 1, 8, 2, 66, 425},
             Row{"TrippleIT", 0, 0, 0, 0, 0, 0, std::nullopt, std::nullopt},
             Row{"Practice", 1, 2, 1, 0, 2, 1, 66, 6000},
             Row{"Daily", 1, 2, 1, 0, 2, 2, 66, 1000},
         }) {
        SCOPED_TRACE(row.group);
        const GroupStats& g = s.group(row.group);
        EXPECT_EQ(g.plays, row.plays);
        EXPECT_EQ(g.right, row.right);
        EXPECT_EQ(g.wrong, row.wrong);
        EXPECT_EQ(g.timeouts, row.timeouts);
        EXPECT_EQ(g.best, row.best);
        EXPECT_EQ(g.bestStreak, row.streak);
        EXPECT_EQ(g.accuracyPercent(), row.accuracy);
        EXPECT_EQ(g.medianMs, row.median);
    }
    EXPECT_EQ(s.lastRunScores, (std::vector<std::int32_t>{5, 7, 8})) << "runs only, oldest first";
    EXPECT_EQ(s.lastRunGroups, (std::vector<std::string>{"Add", "Add", "DoubleIT"}));
    // Time-outs are no answers: 17 answered questions in half-second bins, the last from 5 s on.
    EXPECT_EQ(s.timeBins, (std::array<std::int32_t, kTimeBins>{2, 4, 6, 0, 1, 1, 1, 0, 0, 0, 2}));
    // The ninth of the 17 answers in order of time; the two time-outs of 5000 ms are not among
    // them.
    EXPECT_EQ(s.medianMs, 1000);
    EXPECT_EQ(s.dailyStreak, 1) << "yesterday's daily: the streak stands until today ends";
    EXPECT_EQ(s.dailyDays, 1);
}

TEST(PlayStats, FoldedRecordsCountLikeWholeOnes) {
    HistorySummary folded;
    FoldedPlays add;
    add.plays = 3;
    add.right = 10;
    add.wrong = 2;
    add.timeouts = 1;
    add.bestScore = 12;
    add.bestStreak = 6;
    // The folded bins are 100 ms wide, finer than the half seconds of the chart, and each answer
    // in one stands at its middle. The median comes from these bins and not from the right and
    // wrong counts, so the three here need not match the twelve above.
    add.timeBins[12] = 3;  // three answers of 1.2 to 1.3 s
    // The key is the kind and the mode with a space between them.
    folded.folded["run Add"] = add;
    folded.folded["run Unknown"] = add;  // a mode this game no longer has: no row
    // A key that has no mode after its kind is passed over as well.
    folded.folded["bogus"] = add;
    // These two days run up to the daily of the 23rd in the history, which makes the streak three
    // days.
    folded.dailyDays = {"2026-12-21", "2026-12-22"};

    const PlayStats s = playStats(someHistory(), folded, kToday);
    const GroupStats& sum = s.group("Add");
    EXPECT_EQ(sum.plays, 5);
    EXPECT_EQ(sum.questions(), 23);
    EXPECT_EQ(sum.accuracyPercent(), 73) << "17 of 23 is 73.9 %: rounded down";
    // The larger of the two bests: 7 from the whole records, 12 from the folded ones.
    EXPECT_EQ(sum.best, 12);
    EXPECT_EQ(sum.bestStreak, 6);
    EXPECT_EQ(sum.medianMs, 1150) << "three folded answers of 1.25 s lift the middle to 1.1 and 1.2 s";
    // Five whole records and the three folded under "run Add"; the other two folded entries add
    // nothing to the total.
    EXPECT_EQ(s.plays, 8);
    // Six answers from the whole records and the three of 1.25 s, which all fall between 1 and 1.5
    // s.
    EXPECT_EQ(s.timeBins[2], 9);
    EXPECT_EQ(s.dailyStreak, 3);
    EXPECT_EQ(s.dailyDays, 3);
    EXPECT_EQ(s.lastRunScores, (std::vector<std::int32_t>{5, 7, 8})) << "folded runs have no single scores";
}

TEST(PlayStats, EmptyAndLongHistories) {
    const PlayStats none = playStats({}, {}, kToday);
    EXPECT_TRUE(none.empty());
    // All nine groups are present even without a play, so a lookup by group finds its row.
    EXPECT_EQ(none.groups.size(), 9u);
    EXPECT_EQ(none.medianMs, std::nullopt);
    EXPECT_EQ(none.dailyStreak, 0);
    EXPECT_EQ(statsSentence(none, kNames),
              "Stats. Nothing played yet. Play a mode, a practice or the daily challenge, and your figures will "
              "show here.");

    std::vector<PlayRecord> many;
    // The scores count up from 1, so a score tells which run it came from.
    for (int i = 1; i <= 35; ++i) many.push_back(play(PlayKind::Run, "Add", i, "R", {1000}));
    // A level run is recorded under "GamePlay" but counted in the group "Levels".
    many.push_back(play(PlayKind::Run, "GamePlay", 4, "RW", {900, 900}));
    const PlayStats s = playStats(many, {}, kToday);
    ASSERT_EQ(s.lastRunScores.size(), 30u);
    // Of 36 runs the last 30 are kept: those scoring 1 to 6 drop out and 7 becomes the first.
    EXPECT_EQ(s.lastRunScores.front(), 7);
    EXPECT_EQ(s.lastRunScores.back(), 4);
    EXPECT_EQ(s.lastRunGroups.front(), "Add");
    EXPECT_EQ(s.lastRunGroups.back(), "Levels");
    EXPECT_EQ(s.group("Levels").plays, 1);
    EXPECT_EQ(s.group("Add").accuracyPercent(), 100);

    // 199 right of 200 is not all of them.
    PlayRecord nearly = play(PlayKind::Run, "Add", 199, std::string(199, 'R') + "W", std::vector<std::int32_t>(200, 700));
    // 199 of 200 is 99.5 %, and rounding down keeps 100 for a group with no miss at all.
    EXPECT_EQ(playStats({nearly}, {}, kToday).group("Add").accuracyPercent(), 99);
}

TEST(PlayStats, ChartTopAndWords) {
    struct Top {
        // Wider than a score, because the top above the largest 32-bit score is 2,500,000,000 and
        // would not fit in 32 bits.
        std::int64_t highest, top;
    };
    // The top is a round number at or above the highest score, and at least 5 so that an all-zero
    // chart still has a height. A score already on a round number keeps it: 5 stays 5, while 6
    // goes to 10.
    for (const Top& c : {Top{0, 5}, Top{5, 5}, Top{6, 10}, Top{11, 15}, Top{21, 25}, Top{26, 30}, Top{54, 60},
                         Top{76, 80}, Top{81, 100}, Top{101, 150}, Top{201, 250}, Top{999, 1000},
                         Top{INT32_MAX, 2'500'000'000}})
        EXPECT_EQ(chartTop(c.highest), c.top) << c.highest;
    EXPECT_EQ(secondsText(1000), "1.0 s");
    EXPECT_EQ(secondsText(1249), "1.2 s");
    // Halves round up: 1250 ms is 1.3 s, one millisecond less is 1.2 s.
    EXPECT_EQ(secondsText(1250), "1.3 s");
    EXPECT_EQ(secondsText(0), "0.0 s");
    EXPECT_EQ(secondsText(std::nullopt), "-");
    EXPECT_EQ(percentText(66), "66 %");
    EXPECT_EQ(percentText(std::nullopt), "-");

    const PlayStats s = playStats(someHistory(), {}, kToday);
    // The daily streak counts days, while each group's best streak counts right answers in a row.
    // Double's median of 425 ms is spoken as 0.4 seconds.
    EXPECT_EQ(statsSentence(s, kNames),
              "Stats. 5 plays. Daily streak: 1 day. "
              "Sum: 2 runs, best 7, 70 percent right, median answer 1.0 second, best streak 4. "
              "Double: 1 run, best 8, 66 percent right, median answer 0.4 seconds, best streak 2. "
              "Practice: 1 session, best 2, 66 percent right, median answer 6.0 seconds, best streak 1. "
              "Daily: 1 attempt, best 2, 66 percent right, median answer 1.0 second, best streak 2. "
              "Last 3 runs: scores from 5 to 8, the latest 8. "
              "Most answers took 1 to 1.5 seconds; median 1.0 second.");
    // A single run has no range, so just its score is said.
    EXPECT_EQ(chartSentence(playStats({play(PlayKind::Run, "Add", 9, "R", {1000})}, {}, kToday)),
              "Last run: score 9.");
    // Both answers fall into the last bin, which has no upper end, so the sentence says "5 seconds
    // or more".
    EXPECT_EQ(timesSentence(playStats({play(PlayKind::Run, "Add", 1, "RR", {6000, 9000})}, {}, kToday)),
              "Most answers took 5 seconds or more; median 7.5 seconds.");
}

TEST(HistoryCsv, OneLineAPlayQuotedWhereItMustBe) {
    PlayRecord run = play(PlayKind::Run, "Add", 5, "RRWT", {1000, 1200, 800, 5000});
    run.id = "play-1";
    run.startedAt = "2026-12-24 18:05:09";
    PlayRecord daily = play(PlayKind::Daily, "Daily", 1, "R", {950});
    // A comma and quotes in one field: it has to be quoted as a whole, with each inner quote
    // doubled.
    daily.id = "a,\"b\"";
    daily.day = "2026-12-24";
    daily.ranked = true;
    // play() marks its records finished; clearing it here puts both "yes" and "no" into the
    // output.
    daily.finished = false;
    // What a record does not have stays an empty field, as the run's day and the daily's start, so
    // each line keeps its 14 columns. The times are parted by spaces and need no quotes.
    EXPECT_EQ(historyCsv({run, daily}),
              "id,kind,mode,started_at,day,ranked,finished,score,questions,right,wrong,timeouts,marks,times_ms\r\n"
              "play-1,run,Add,2026-12-24 18:05:09,,no,yes,5,4,2,1,1,RRWT,1000 1200 800 5000\r\n"
              "\"a,\"\"b\"\"\",daily,Daily,,2026-12-24,yes,no,1,1,1,0,0,R,950\r\n");
    EXPECT_EQ(historyCsv({}),
              "id,kind,mode,started_at,day,ranked,finished,score,questions,right,wrong,timeouts,marks,times_ms\r\n");
}

}  // namespace
}  // namespace nb
