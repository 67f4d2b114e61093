#pragma once
// What the player has played, kept as progress beside the preference store: every run of a
// mode, every practice session and every daily attempt, question by question. The history is
// the additions' own; the specified game never reads or writes it, and the level mode's
// delete-all (RESET ALL) leaves it unless the player chooses to erase it too.
//
// A record is kept while it grows (after every question), so a run, a session or an attempt
// that the game was closed in the middle of is not lost; it is finished when it ends.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

enum class PlayKind { Run, Practice, Daily };
// "run", "practice", "daily": the names files and exports use.
std::string_view kindName(PlayKind kind);
std::optional<PlayKind> kindNamed(std::string_view name);

// How one question ended, written as one letter in a record's marks.
enum class Outcome : char { Right = 'R', Wrong = 'W', TimeOut = 'T' };

struct PlayRecord {
    std::string id;         // unique among every copy of the game; given by the history
    PlayKind kind = PlayKind::Run;
    std::string mode;       // the mode's scene ("Add", "DoubleIT", ...); a daily attempt: "Daily"
    std::string startedAt;  // local date and time the play began, "2026-12-24 18:05:09"
    std::int32_t score = 0; // a run: the mode's score; practice and daily: right answers
    std::string marks;      // one Outcome letter per question, in order
    std::vector<std::int32_t> timesMs;  // per question: how long it took (a time-out: its clock)
    bool finished = false;
    // Daily attempts: the challenge's date, and whether this is the day's first attempt (the
    // one that counts).
    std::string day;
    bool ranked = false;

    // Adds one question's outcome and its time (clamped to 0 .. 24 h).
    void add(Outcome outcome, std::int64_t ms);

    std::int32_t questions() const { return std::int32_t(marks.size()); }
    std::int32_t count(Outcome o) const;
    // Right answers in a row: the most, and at the end.
    std::int32_t bestStreak() const;
    std::int32_t streak() const;
    // The times of the answered questions (time-outs left out), in order.
    std::vector<std::int32_t> answerTimes() const;
    std::int64_t totalMs() const;

    friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

// Figures of records that were folded away to keep a bounded history (the browser's): per
// kind and mode, what the stats need of them.
struct FoldedPlays {
    std::int32_t plays = 0, finished = 0;
    std::int32_t right = 0, wrong = 0, timeouts = 0;
    std::int32_t bestScore = 0, bestStreak = 0;
    // Answer times in tenths of a second: bin i counts answers of i/10 s up to (i+1)/10 s, the
    // last bin everything from kTimeBins/10 s up.
    static constexpr int kTimeBins = 300;
    std::vector<std::int32_t> timeBins = std::vector<std::int32_t>(kTimeBins, 0);

    // Folds one record in.
    void fold(const PlayRecord& r);
    friend bool operator==(const FoldedPlays&, const FoldedPlays&) = default;
};

struct HistorySummary {
    // Keyed by "kind mode" ("run Add", "daily Daily").
    std::map<std::string, FoldedPlays, std::less<>> folded;
    // The dates of folded daily attempts, so the streak of days played survives folding.
    std::vector<std::string> dailyDays;

    bool empty() const { return folded.empty() && dailyDays.empty(); }
    void fold(const PlayRecord& r);
    friend bool operator==(const HistorySummary&, const HistorySummary&) = default;
};

class PlayHistory {
public:
    virtual ~PlayHistory() = default;
    // Every record kept whole, oldest first.
    virtual std::vector<PlayRecord> records() const = 0;
    // What older records left when they were folded away; empty where nothing is folded.
    virtual HistorySummary summary() const { return {}; }
    // The newest unfinished record of this kind and mode: a play that goes on across scene
    // loads (a mode's run reloads its scene at every question). Histories answer it without
    // copying every record.
    virtual std::optional<PlayRecord> unfinished(PlayKind kind, std::string_view mode) const;
    // Adds the record (with an empty id: the history gives it one, returned) or replaces the
    // one with its id. As durable as a preference write once it returns.
    virtual std::string keep(const PlayRecord& record) = 0;
    // The player chose to erase the history.
    virtual void eraseAll() = 0;
};

// What the exporter did with a file for the player.
struct ExportResult {
    bool ok = false;
    std::string message;  // "Saved to /home/ada/.local/share/numblaze/history.csv", or why not
};

// Hands a file of the game's to the player: the desktop writes it beside the progress file,
// the browser offers it as a download.
class Exporter {
public:
    virtual ~Exporter() = default;
    virtual ExportResult exportFile(std::string_view fileName, std::string_view mimeType,
                                    std::string_view content) = 0;
};

}  // namespace nb
