/*
 * Turns play records and the folded summary into per-group and overall figures, then into words.
 * playStats adds both sources into one table whose rows follow statsGroups, so an index into the
 * names, the groups and the answer times means the same row throughout. Medians wait until both
 * sources are in, because they need all the times together. The text functions read only the
 * finished PlayStats, and statsSentence ends with the chart's and the histogram's own sentences.
 */
#include "game/play/play_stats.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/play/daily_controller.h"
#include "game/state/modes.h"
#include "platform/fault.h"

namespace nb {

namespace {

// Answer times with how often each was seen: exact ones once, folded ones at their bin's middle.
using Weighted = std::vector<std::pair<std::int32_t, std::int64_t>>;

// Sorts by time, then walks the weights to find the middle answers without spreading them out into
// single entries. Times of 400 and 1250 seen once each give n = 2, so places 0 and 1 are averaged
// to 825. With 400 once and 1250 three times, places 1 and 2 both fall on 1250.
std::optional<std::int32_t> median(Weighted v) {
    std::int64_t n = 0;
    for (const auto& [_, w] : v) n += w;
    if (n == 0) return std::nullopt;
    std::sort(v.begin(), v.end());
    // The lower and upper middles (the same one for an odd count), averaged.
    auto at = [&](std::int64_t k) {
        // k counts down through the weights until it lands inside one; it is passed by value, so
        // the second call starts fresh.
        for (const auto& [value, w] : v) {
            if (k < w) return value;
            k -= w;
        }
        return v.back().first;
    };
    // Held in 64 bits so that the sum of two large times cannot overflow before it is halved.
    const std::int64_t lo = at((n - 1) / 2), hi = at(n / 2);
    return std::int32_t((lo + hi) / 2);
}

// Short and long times are pulled into the first and last bins, so the result is a valid index:
// 1300 ms gives bin 2, and 7200 ms gives 14, cut to 10.
int timeBin(std::int64_t ms) { return int(std::clamp<std::int64_t>(ms / kTimeBinMs, 0, kTimeBins - 1)); }

// Adds in 64 bits and holds the result between 0 and INT32_MAX, so a huge total stays at the top
// instead of wrapping round to a negative count.
std::int32_t add(std::int32_t a, std::int64_t b) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b, 0, INT32_MAX));
}

std::string plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

const char* playNoun(std::string_view group, bool many) {
    if (group == kPracticeGroup) return many ? "sessions" : "session";
    if (group == kDailyGroup) return many ? "attempts" : "attempt";
    return many ? "runs" : "run";
}

// Swaps the two characters " s" at the end of secondsText for a word, so it relies on that ending:
// 1400 becomes "1.4 seconds", and only "1.0 s" takes the singular.
std::string secondsWords(std::int32_t ms) {
    const std::string s = secondsText(ms);
    return s.substr(0, s.size() - 2) + (s == "1.0 s" ? " second" : " seconds");
}

}  // namespace

// The kind decides first; the mode matters only for a Run. A practice of the sum mode therefore
// counts under practice and leaves the mode's own best alone.
std::string statsGroup(PlayKind kind, std::string_view mode) {
    switch (kind) {
        case PlayKind::Practice: return std::string(kPracticeGroup);
        case PlayKind::Daily: return std::string(kDailyGroup);
        case PlayKind::Run: break;
    }
    if (mode == scene::Add2) return std::string(scene::Add);
    if (mode == scene::GamePlay) return std::string(kLevelsGroup);
    return std::string(mode);
}

// Built once, on the first call, and shared by reference afterwards. Modes without a menu handler
// get no row of their own.
const std::vector<std::string>& statsGroups() {
    static const std::vector<std::string> groups = [] {
        std::vector<std::string> g;
        for (const PlayMode& m : kPlayModes)
            if (!m.menuHandler.empty()) g.emplace_back(m.scene);
        for (std::string_view extra : {kLevelsGroup, kPracticeGroup, kDailyGroup}) g.emplace_back(extra);
        return g;
    }();
    return groups;
}

std::int32_t GroupStats::questions() const { return add(add(right, wrong), timeouts); }

std::optional<std::int32_t> GroupStats::accuracyPercent() const {
    // Widened before adding and before multiplying by 100, since large counts would overflow 32
    // bits. With 2 right of 3 the result is 66.
    const std::int64_t n = std::int64_t(right) + wrong + timeouts;
    if (n == 0) return std::nullopt;
    return std::int32_t(std::int64_t(right) * 100 / n);
}

const GroupStats& PlayStats::group(std::string_view name) const {
    for (const GroupStats& g : groups)
        if (g.group == name) return g;
    buildFault(std::string("no stats group named ") + std::string(name));
}

PlayStats playStats(const std::vector<PlayRecord>& records, const HistorySummary& folded, const LocalDate& today) {
    PlayStats s;
    const std::vector<std::string>& names = statsGroups();
    s.groups.resize(names.size());
    std::vector<Weighted> times(names.size());
    Weighted all;
    // Finds the row for a play. The callers skip a play that has none, so an unknown mode changes
    // no figure, not even the total.
    auto slot = [&](PlayKind kind, std::string_view mode) -> std::optional<std::size_t> {
        const auto it = std::find(names.begin(), names.end(), statsGroup(kind, mode));
        if (it == names.end()) return std::nullopt;  // a play of no group the table has
        return std::size_t(it - names.begin());
    };
    for (std::size_t i = 0; i < names.size(); ++i) s.groups[i].group = names[i];

    for (const auto& [key, f] : folded.folded) {
        // A folded key is the kind's name, a space, then the mode. The split is at the first
        // space, so later spaces stay in the mode; a key with no space or an unknown kind is
        // passed over.
        const std::size_t space = key.find(' ');
        const std::optional<PlayKind> kind = kindNamed(std::string_view(key).substr(0, space));
        if (!kind || space == std::string::npos) continue;
        const std::optional<std::size_t> at = slot(*kind, std::string_view(key).substr(space + 1));
        if (!at) continue;
        GroupStats& g = s.groups[*at];
        g.plays = add(g.plays, f.plays);
        g.right = add(g.right, f.right);
        g.wrong = add(g.wrong, f.wrong);
        g.timeouts = add(g.timeouts, f.timeouts);
        g.best = std::max(g.best, f.bestScore);
        g.bestStreak = std::max(g.bestStreak, f.bestStreak);
        for (std::size_t bin = 0; bin < f.timeBins.size(); ++bin) {
            const std::int32_t n = f.timeBins[bin];
            if (n <= 0) continue;
            // Folded bins are 100 ms wide, finer than the histogram's 500. Bin 12 stands for 1200
            // to 1299 ms, is taken as 1250, and lands in histogram bin 2.
            const std::int32_t middle = std::int32_t(bin) * 100 + 50;
            times[*at].push_back({middle, n});
            all.push_back({middle, n});
            s.timeBins[std::size_t(timeBin(middle))] = add(s.timeBins[std::size_t(timeBin(middle))], n);
        }
    }
    for (const PlayRecord& r : records) {
        const std::optional<std::size_t> at = slot(r.kind, r.mode);
        if (!at) continue;
        GroupStats& g = s.groups[*at];
        g.plays = add(g.plays, 1);
        g.right = add(g.right, r.count(Outcome::Right));
        g.wrong = add(g.wrong, r.count(Outcome::Wrong));
        g.timeouts = add(g.timeouts, r.count(Outcome::TimeOut));
        g.best = std::max(g.best, r.score);
        g.bestStreak = std::max(g.bestStreak, r.bestStreak());
        for (std::int32_t ms : r.answerTimes()) {
            times[*at].push_back({ms, 1});
            all.push_back({ms, 1});
            s.timeBins[std::size_t(timeBin(ms))] = add(s.timeBins[std::size_t(timeBin(ms))], 1);
        }
        // Only whole records of runs feed the chart; folded plays add to the totals but give no
        // single scores. Both vectors grow together so that a score and its group share an index.
        if (r.kind == PlayKind::Run) {
            s.lastRunScores.push_back(r.score);
            s.lastRunGroups.push_back(names[*at]);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        s.groups[i].medianMs = median(std::move(times[i]));
        s.plays = add(s.plays, s.groups[i].plays);
    }
    // Taken over every answer at once; a median of the groups' medians would be a different
    // figure.
    s.medianMs = median(std::move(all));
    // Drops from the front, where the earliest records are, and by the same amount in both
    // vectors: with 34 runs the first 4 go.
    if (s.lastRunScores.size() > std::size_t(kChartRuns)) {
        s.lastRunScores.erase(s.lastRunScores.begin(), s.lastRunScores.end() - kChartRuns);
        s.lastRunGroups.erase(s.lastRunGroups.begin(), s.lastRunGroups.end() - kChartRuns);
    }

    // A set, so a day found both in the folded summary and in a record, or in two records, counts
    // once. An unfinished daily adds no day here.
    std::set<std::string> days(folded.dailyDays.begin(), folded.dailyDays.end());
    for (const PlayRecord& r : records)
        if (r.kind == PlayKind::Daily && r.finished && !r.day.empty()) days.insert(r.day);
    s.dailyDays = std::int32_t(days.size());
    s.dailyStreak = dailyStreak(records, folded.dailyDays, today);
    return s;
}

std::int64_t chartTop(std::int64_t highest) {
    // Tries all steps at one power before the next, and the first that is high enough wins: 23
    // gives 25, while 81 passes 80, then 5 x 10, and stops at 100.
    for (std::int64_t power = 1;; power *= 10)
        for (std::int64_t step : {5, 10, 15, 20, 25, 30, 40, 50, 60, 75, 80})
            if (step * power >= highest) return step * power;
}

std::string secondsText(std::optional<std::int32_t> ms) {
    if (!ms) return "-";
    // Adding 50 before the division rounds to the nearest tenth: 1449 ms gives 14 tenths, 1450
    // gives 15. Negative times count as 0.
    const std::int64_t tenths = (std::int64_t(std::max(*ms, 0)) + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

std::string percentText(std::optional<std::int32_t> percent) {
    return percent ? std::to_string(*percent) + " %" : "-";
}

std::string chartSentence(const PlayStats& s) {
    const std::vector<std::int32_t>& v = s.lastRunScores;
    if (v.empty()) return "No runs yet for the chart.";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    std::string out = v.size() == 1 ? "Last run: score " + std::to_string(v.back()) + "."
                                    : "Last " + std::to_string(v.size()) + " runs: scores from " +
                                          std::to_string(*lo) + " to " + std::to_string(*hi) + ", the latest " +
                                          std::to_string(v.back()) + ".";
    return out;
}

std::string timesSentence(const PlayStats& s) {
    if (!s.medianMs) return "No answers yet for the times.";
    // max_element gives the first of equal bins, so a tie is told as the shorter time.
    const auto most = std::max_element(s.timeBins.begin(), s.timeBins.end());
    const int bin = int(most - s.timeBins.begin());
    // A bin's start in seconds, with ".0" dropped: bin 2 reads "1" and bin 3 reads "1.5".
    auto at = [](int b) {
        const std::string t = secondsText(b * kTimeBinMs);
        const std::string n = t.substr(0, t.size() - 2);  // "1.5", "1.0"
        return n.size() > 2 && n.substr(n.size() - 2) == ".0" ? n.substr(0, n.size() - 2) : n;
    };
    // The last bin has no upper edge, so it must not ask for the start of the bin after it.
    const std::string span = bin == kTimeBins - 1 ? at(bin) + " seconds or more"
                                                  : at(bin) + " to " + at(bin + 1) + " seconds";
    return "Most answers took " + span + "; median " + secondsWords(*s.medianMs) + ".";
}

std::string statsSentence(const PlayStats& s, const std::vector<std::string>& names) {
    if (s.empty())
        return "Stats. Nothing played yet. Play a mode, a practice or the daily challenge, and your "
               "figures will show here.";
    std::string out = "Stats. " + plural(s.plays, "play", "plays") + ".";
    if (s.dailyDays > 0) out += " Daily streak: " + plural(s.dailyStreak, "day", "days") + ".";
    for (std::size_t i = 0; i < s.groups.size(); ++i) {
        const GroupStats& g = s.groups[i];
        if (g.plays == 0) continue;
        // A name list shorter than the table falls back to the group's own key.
        out += " " + (i < names.size() ? names[i] : g.group) + ": " + std::to_string(g.plays) + " " +
               playNoun(g.group, g.plays != 1) + ", best " + std::to_string(g.best);
        if (const auto p = g.accuracyPercent()) out += ", " + std::to_string(*p) + " percent right";
        if (g.medianMs) out += ", median answer " + secondsWords(*g.medianMs);
        out += ", best streak " + std::to_string(g.bestStreak) + ".";
    }
    return out + " " + chartSentence(s) + " " + timesSentence(s);
}

}  // namespace nb
