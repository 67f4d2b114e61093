#pragma once
// The figures the Stats scene shows, from the history alone (records kept whole and what
// older ones left when they were folded away): per group of plays (each mode of the menu, the
// levels, practice, the daily challenge) how many, the best score, the share of questions
// answered right, the median answer time and the longest run of right answers; the scores of
// the last runs for a line chart; the answer times as a histogram; the streak of days the
// daily challenge was played. Pure: the scene only shows what this says.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/history.h"

namespace nb {

// Which row of the table a play counts in. Runs of a mode count under the mode's scene (the
// second sum scene under the first: they share one run and one best); runs of the levels
// under kLevelsGroup; practice and daily attempts under their own, whatever their mode.
inline constexpr std::string_view kLevelsGroup = "Levels";
inline constexpr std::string_view kPracticeGroup = "Practice";
inline constexpr std::string_view kDailyGroup = "Daily";
std::string statsGroup(PlayKind kind, std::string_view mode);
// The groups in the table's order: the menu's six modes, the levels, practice, daily.
const std::vector<std::string>& statsGroups();

struct GroupStats {
    std::string group;
    std::int32_t plays = 0;
    std::int32_t right = 0, wrong = 0, timeouts = 0;
    std::int32_t best = 0;        // the best score (practice and daily: right answers)
    std::int32_t bestStreak = 0;  // right answers in a row, the most in one play
    std::optional<std::int32_t> medianMs;  // of the answered questions; none where none was

    std::int32_t questions() const;
    // Whole percent of the questions answered right, rounded down (99.6 % is not "100 %");
    // none where no question was asked.
    std::optional<std::int32_t> accuracyPercent() const;
};

// The answer-time histogram: bins of half a second from 0 up, the last holding everything
// from its start on.
inline constexpr int kTimeBinMs = 500;
inline constexpr int kTimeBins = 11;  // 0-0.5 s ... 4.5-5 s, then 5 s and more
inline constexpr int kChartRuns = 30;

struct PlayStats {
    std::vector<GroupStats> groups;     // every group of statsGroups(), in its order
    std::int32_t plays = 0;             // every play, folded ones included
    std::vector<std::int32_t> lastRunScores;  // the last kChartRuns runs' scores, oldest first
    std::vector<std::string> lastRunGroups;   // and each one's group
    std::array<std::int32_t, kTimeBins> timeBins{};
    std::optional<std::int32_t> medianMs;     // of every answer
    std::int32_t dailyStreak = 0;       // days in a row the daily was played, up to today
    std::int32_t dailyDays = 0;         // days the daily was played at all

    bool empty() const { return plays == 0; }
    const GroupStats& group(std::string_view name) const;
};

PlayStats playStats(const std::vector<PlayRecord>& records, const HistorySummary& folded, const LocalDate& today);

// The top of the chart's score axis: the smallest round number (5, 10, 15, 20, 25, 30, 40, 50,
// 60, 75, 80 x a power of ten) that holds `highest`; at least 5.
std::int64_t chartTop(std::int64_t highest);

// Words for the figures: "1.4 s" (tenths, rounded), "87 %", and "-" where there is nothing.
std::string secondsText(std::optional<std::int32_t> ms);
std::string percentText(std::optional<std::int32_t> percent);

// The screen in words, for a player who listens: the totals, each group played, the chart and
// the histogram. `names` gives each group's name as the screen shows it, in statsGroups() order.
std::string statsSentence(const PlayStats& s, const std::vector<std::string>& names);
// The chart's words alone: "Last 12 runs: scores from 3 to 23, the latest 12."
std::string chartSentence(const PlayStats& s);
// The histogram's: "Most answers took 1 to 1.5 seconds; median 1.3 s."
std::string timesSentence(const PlayStats& s);

}  // namespace nb
