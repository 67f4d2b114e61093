/*
 * Turns play records into database rows and back, and holds the SQL for their table. Writing goes
 * through bindPlay, which fills the ten parameters of kUpsertPlay; reading goes through playOfRow,
 * which takes the columns of kSelectPlays by position and checks them before it builds a record.
 * The statements and both functions thus share one column order, and a change to one must be made
 * in the others.
 */
#include "store/play_rows.h"

#include <sqlite3.h>

#include <charconv>

namespace nb::storerows {

// A declared column type in SQLite is only a preference, so it takes the typeof checks to keep a
// score such as 1.5 out. That there are as many times as marks is not checked here but in
// playOfRow.
const char* const kPlaysTable =
    "CREATE TABLE plays("
    " id TEXT PRIMARY KEY NOT NULL CHECK (typeof(id) = 'text' AND length(id) BETWEEN 1 AND 64),"
    " kind TEXT NOT NULL CHECK (kind IN ('run', 'practice', 'daily')),"
    " mode TEXT NOT NULL CHECK (typeof(mode) = 'text'),"
    " started TEXT NOT NULL CHECK (typeof(started) = 'text'),"
    " score INTEGER NOT NULL CHECK (typeof(score) = 'integer' AND score BETWEEN -2147483648 AND 2147483647),"
    " marks TEXT NOT NULL CHECK (typeof(marks) = 'text'),"
    " times TEXT NOT NULL CHECK (typeof(times) = 'text'),"
    " finished INTEGER NOT NULL CHECK (finished IN (0, 1)),"
    " day TEXT NOT NULL CHECK (typeof(day) = 'text'),"
    " ranked INTEGER NOT NULL CHECK (ranked IN (0, 1))"
    ") WITHOUT ROWID";
// The store compares this text whole when it opens a file, so names, order and key positions must
// match the table above; a mismatch makes the file count as damaged.
const char* const kPlaysShape =
    "id:1,kind:0,mode:0,started:0,score:0,marks:0,times:0,finished:0,day:0,ranked:0";
const char* const kSelectPlays =
    "SELECT id, kind, mode, started, score, marks, times, finished, day, ranked FROM plays";
const char* const kUpsertPlay =
    "INSERT INTO plays(id, kind, mode, started, score, marks, times, finished, day, ranked)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(id) DO UPDATE SET"
    " kind = excluded.kind, mode = excluded.mode, started = excluded.started, score = excluded.score,"
    " marks = excluded.marks, times = excluded.times, finished = excluded.finished, day = excluded.day,"
    " ranked = excluded.ranked";
const char* const kRemovePlays = "DELETE FROM plays";
const char* const kRemovePlay = "DELETE FROM plays WHERE id = ?1";

namespace {
// One day is 86,400,000 ms, which fits in 32 bits, so parseTimes can narrow a value that passed
// this limit.
constexpr std::int64_t kMaxQuestionMs = 24LL * 3600 * 1000;

std::optional<std::string> textOf(sqlite3_stmt* stmt, int col) {
    // Tested first, because sqlite3_column_text would silently turn a number into text.
    if (sqlite3_column_type(stmt, col) != SQLITE_TEXT) return std::nullopt;
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay alive and
// unchanged until the statement has run.
void bindText(sqlite3_stmt* stmt, int at, const std::string& s) {
    sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}
}  // namespace

std::string timesText(const std::vector<std::int32_t>& ms) {
    std::string out;
    for (std::int32_t t : ms) {
        if (!out.empty()) out += ',';
        out += std::to_string(t);
    }
    return out;
}

// For count 2, "812,1033" gives 812 and 1033, while "812," fails because no digits follow the
// comma. Empty text is accepted only for count 0, matching what timesText writes for an empty
// list.
std::optional<std::vector<std::int32_t>> parseTimes(std::string_view text, std::size_t count) {
    std::vector<std::int32_t> out;
    if (text.empty()) return count == 0 ? std::optional(out) : std::nullopt;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        std::int64_t v = -1;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p || v < 0 || v > kMaxQuestionMs) return std::nullopt;
        out.push_back(std::int32_t(v));
        if (next == end) break;
        if (*next != ',') return std::nullopt;
        p = next + 1;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<PlayRecord> playOfRow(sqlite3_stmt* stmt, std::string& why) {
    PlayRecord r;
    const auto id = textOf(stmt, 0);
    const auto kind = textOf(stmt, 1);
    const auto mode = textOf(stmt, 2), started = textOf(stmt, 3), marks = textOf(stmt, 5),
               times = textOf(stmt, 6), day = textOf(stmt, 8);
    if (!id || id->empty()) {
        why = "a play without an id";
        return std::nullopt;
    }
    const std::string who = "the play \"" + *id + "\"";
    const auto k = kind ? kindNamed(*kind) : std::nullopt;
    if (!k || !mode || !started || !marks || !times || !day) {
        why = who + " is not one the game writes";
        return std::nullopt;
    }
    for (char m : *marks)
        if (m != char(Outcome::Right) && m != char(Outcome::Wrong) && m != char(Outcome::TimeOut)) {
            why = who + " has a mark that is not R, W or T";
            return std::nullopt;
        }
    // The marks set the expected count: "RWT" needs exactly three times.
    auto ms = parseTimes(*times, marks->size());
    if (!ms) {
        why = who + " has times that do not match its marks";
        return std::nullopt;
    }
    const std::int64_t score = sqlite3_column_int64(stmt, 4);
    if (sqlite3_column_type(stmt, 4) != SQLITE_INTEGER || score < INT32_MIN || score > INT32_MAX) {
        why = who + " has a score that is not a 32-bit integer";
        return std::nullopt;
    }
    r.id = *id;
    r.kind = *k;
    r.mode = *mode;
    r.startedAt = *started;
    r.score = std::int32_t(score);
    r.marks = *marks;
    r.timesMs = std::move(*ms);
    r.finished = sqlite3_column_int(stmt, 7) != 0;
    r.day = *day;
    r.ranked = sqlite3_column_int(stmt, 9) != 0;
    return r;
}

// The caller owns timesScratch because the bound pointer still refers to it after this function
// returns; the same string can serve the next record once the statement has run.
void bindPlay(sqlite3_stmt* stmt, const PlayRecord& r, std::string& timesScratch) {
    timesScratch = timesText(r.timesMs);
    const std::string_view kind = kindName(r.kind);
    bindText(stmt, 1, r.id);
    sqlite3_bind_text(stmt, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    bindText(stmt, 3, r.mode);
    bindText(stmt, 4, r.startedAt);
    sqlite3_bind_int(stmt, 5, r.score);
    bindText(stmt, 6, r.marks);
    bindText(stmt, 7, timesScratch);
    sqlite3_bind_int(stmt, 8, r.finished ? 1 : 0);
    bindText(stmt, 9, r.day);
    sqlite3_bind_int(stmt, 10, r.ranked ? 1 : 0);
}

}  // namespace nb::storerows
