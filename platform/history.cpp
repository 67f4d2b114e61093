/*
 * Derives figures from a play's marks and times, and folds whole records into running totals.
 * add() appends to both lists together, so one index describes the same question in each.
 * HistorySummary::fold picks the totals by kind and mode and passes the record on to
 * FoldedPlays::fold. Folding looks at no ids, so a record must be folded just once.
 */
#include "platform/history.h"

#include <algorithm>
#include <numeric>

namespace nb {

namespace {
constexpr std::int64_t kMaxQuestionMs = 24LL * 3600 * 1000;
}

std::string_view kindName(PlayKind kind) {
    switch (kind) {
        case PlayKind::Run: return "run";
        case PlayKind::Practice: return "practice";
        case PlayKind::Daily: return "daily";
    }
    return "run";
}

std::optional<PlayKind> kindNamed(std::string_view name) {
    // Searching through kindName keeps the spellings in one place; a new kind must join this list
    // to be found.
    for (PlayKind k : {PlayKind::Run, PlayKind::Practice, PlayKind::Daily})
        if (kindName(k) == name) return k;
    return std::nullopt;
}

void PlayRecord::add(Outcome outcome, std::int64_t ms) {
    marks.push_back(char(outcome));
    // 24 h is 86400000 ms, which fits 32 bits, so the cast loses nothing after the clamp.
    timesMs.push_back(std::int32_t(std::clamp<std::int64_t>(ms, 0, kMaxQuestionMs)));
}

std::int32_t PlayRecord::count(Outcome o) const {
    return std::int32_t(std::count(marks.begin(), marks.end(), char(o)));
}

std::int32_t PlayRecord::bestStreak() const {
    std::int32_t best = 0, run = 0;
    for (char m : marks) {
        run = m == char(Outcome::Right) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

std::int32_t PlayRecord::streak() const {
    std::int32_t run = 0;
    // "RWRR" gives 2: the count stops at the last mark that is not Right.
    for (auto it = marks.rbegin(); it != marks.rend() && *it == char(Outcome::Right); ++it) ++run;
    return run;
}

std::vector<std::int32_t> PlayRecord::answerTimes() const {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < marks.size() && i < timesMs.size(); ++i)
        if (marks[i] != char(Outcome::TimeOut)) out.push_back(timesMs[i]);
    return out;
}

std::int64_t PlayRecord::totalMs() const {
    // The 64-bit start value sets the type of the sum; 25 questions at the 24 h limit would pass
    // 32 bits.
    return std::accumulate(timesMs.begin(), timesMs.end(), std::int64_t(0));
}

void FoldedPlays::fold(const PlayRecord& r) {
    auto add = [](std::int32_t& to, std::int64_t v) {
        to = std::int32_t(std::clamp<std::int64_t>(std::int64_t(to) + v, 0, INT32_MAX));
    };
    add(plays, 1);
    add(finished, r.finished ? 1 : 0);
    add(right, r.count(Outcome::Right));
    add(wrong, r.count(Outcome::Wrong));
    add(timeouts, r.count(Outcome::TimeOut));
    bestScore = std::max(bestScore, r.score);
    bestStreak = std::max(bestStreak, r.bestStreak());
    if (timeBins.size() != std::size_t(kTimeBins)) timeBins.assign(kTimeBins, 0);
    // 1234 ms lands in bin 12; 45000 ms divides to 450 and is held at the last bin, 299.
    for (std::int32_t ms : r.answerTimes()) add(timeBins[std::size_t(std::min(ms / 100, kTimeBins - 1))], 1);
}

void HistorySummary::fold(const PlayRecord& r) {
    folded[std::string(kindName(r.kind)) + " " + r.mode].fold(r);
    // The list stays sorted, as binary_search needs, and several attempts on one day leave one
    // entry.
    if (r.kind == PlayKind::Daily && !r.day.empty() &&
        !std::binary_search(dailyDays.begin(), dailyDays.end(), r.day))
        dailyDays.insert(std::lower_bound(dailyDays.begin(), dailyDays.end(), r.day), r.day);
}

std::optional<PlayRecord> PlayHistory::unfinished(PlayKind kind, std::string_view mode) const {
    const std::vector<PlayRecord> all = records();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->kind == kind && it->mode == mode && !it->finished) return *it;
    return std::nullopt;
}

}  // namespace nb
