#include "store/sqlite_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

#include "store/checkpointer.h"
#include "store/play_rows.h"

namespace nb {
namespace {

using storefile::FoundFile;

// Durability choice: WAL with synchronous=NORMAL. A commit appends its frames to the -wal file
// with write(); once write() has returned the bytes sit in the kernel's page cache, which
// outlives a killed process, so the change survives SIGKILL right after the call returns
// (about 20 us a commit here). Only a power cut or kernel crash can drop the last few commits,
// and even then the file stays consistent. FULL would fsync every commit (~0.3 ms) to cover
// power cuts too; for quiz scores that is not worth fifteen times the cost.

// The layout, one step per schema version: a fresh file runs every step, an older file the
// steps above its version (in one transaction, at open). A new version adds a step here and
// raises SqliteStore::kSchemaVersion.
struct SchemaStep {
    std::int32_t version;  // what the file is once this step has run
    const char* sql;
};
constexpr SchemaStep kSchemaSteps[] = {
    {1,
     "CREATE TABLE prefs("
     " key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),"
     " value INTEGER NOT NULL CHECK (typeof(value) = 'integer'"
     "  AND value BETWEEN -2147483648 AND 2147483647)"
     ") WITHOUT ROWID"},
    // The play history: runs, practice sessions and daily attempts (store/play_rows.cpp).
    {2, nullptr},
};
// A step's SQL; step 2's table is written out in play_rows.cpp.
const char* stepSql(const SchemaStep& step) { return step.sql ? step.sql : storerows::kPlaysTable; }
static_assert(std::size(kSchemaSteps) == SqliteStore::kSchemaVersion &&
                  kSchemaSteps[std::size(kSchemaSteps) - 1].version == SqliteStore::kSchemaVersion,
              "one step per schema version, the last one the current version");

// The columns of the prefs table as the game makes it (name:primary-key position, in order).
constexpr const char* kPrefsShape = "key:1,value:0";

constexpr std::int64_t kMs = 1000000;
// Reads look for other processes' commits at most this often (a look costs ~1.5 us).
constexpr std::int64_t kLookEveryNs = 2 * kMs;
// While another process holds the lock, the kept changes are tried again this often.
constexpr std::int64_t kLockRetryNs = 50 * kMs;
// The destructor's last try may wait this long for a lock.
constexpr int kCloseWaitMs = 1000;

const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool isRegular(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string quotedPath(const std::string& p) { return "\"" + p + "\""; }

std::string errnoText(int err) { return std::strerror(err); }

// SQLite's message, plus the OS reason when there is one ("unable to open database file:
// Read-only file system").
std::string sqliteReason(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db) {
        if (int sys = sqlite3_system_errno(db); sys != 0) text += ": " + errnoText(sys);
    }
    return text;
}

// Corruption-like answers mean the bytes are not a store we can read; anything else (I/O,
// locks, permissions, memory) says nothing about the file and must never get it moved.
bool meansDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // e.g. "unsupported file format"
            return true;
        default:
            return false;
    }
}

bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Moves `from` to `to` only if `to` does not exist yet.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without renameat2 flags: a hard link fails just the same on EEXIST.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

std::string folderOf(const std::string& p) {
    auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string nameOf(const std::string& p) {
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void syncFolder(const std::string& p) {
    int fd = ::open(folderOf(p).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// SQLite's own words for a folder it cannot write in are vague ("unable to open database file");
// the folder's own answer is clearer.
std::string withFolderProblem(const std::string& path, std::string reason) {
    const std::string folder = folderOf(path);
    if (::access(folder.c_str(), W_OK) != 0) {
        return "cannot write in the folder " + quotedPath(folder) + ": " + errnoText(errno);
    }
    return reason;
}

// Our own scratch names only, and only files: nothing else is ever unlinked.
void removeWithSideFiles(const std::string& p) {
    if (isRegular(p)) ::unlink(p.c_str());
    for (const char* s : kSideSuffixes) {
        if (isRegular(p + s)) ::unlink((p + s).c_str());
    }
}

// A fresh store is built under "<name>.init-<pid>" and only then published; one left behind by
// a process that died during that is removed.
void removeStaleInitFiles(const std::string& path) {
    const std::string prefix = nameOf(path) + ".init-";
    const std::string folder = folderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        long pid = std::strtol(digits, &end, 10);
        if (end == digits || pid <= 0) continue;
        bool ownOrDead = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        const std::string full = folder + "/" + name;
        if (ownOrDead && isRegular(full)) ::unlink(full.c_str());
    }
    ::closedir(dir);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// "file:" URI for SQLite's immutable flag; every byte outside the unreserved set is escaped.
std::string fileUri(const std::string& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : p) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Steps a statement to its end and readies it for the next use. A pragma that changes the file
// (journal_mode=WAL) hands out its row first and commits after it, so its error only shows here.
int finish(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs a statement that yields one integer row (PRAGMA application_id and the like).
int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(stmt, 0);
            rc = finish(stmt);
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = finish(stmt);
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_ERROR;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// PRAGMA quick_check: the empty list means "ok".
int quickCheck(sqlite3* db, std::vector<std::string>& problems) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(20)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            std::string line = t ? reinterpret_cast<const char*>(t) : "";
            if (line != "ok") problems.push_back(std::move(line));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// "Page 2: unable to get the page. error code=266", "failed to get page 7", "out of memory":
// the check could not read a page it had already found to exist.
bool isReadFailure(const std::string& problem) {
    if (problem.find("failed to get page") != std::string::npos) return true;
    if (problem.find("out of memory") != std::string::npos) return true;
    const std::string marker = "error code=";
    auto at = problem.find(marker);
    if (at == std::string::npos) return false;
    int code = std::atoi(problem.c_str() + at + marker.size());
    return (code & 0xff) != SQLITE_CORRUPT;
}

// One row of prefs as the game stores it, or nothing (with `why`) when it is not one.
std::optional<std::pair<std::string, std::int32_t>> rowOf(sqlite3_stmt* stmt, std::string& why) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
        why = "a key that is not text";
        return std::nullopt;
    }
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const std::int64_t v = sqlite3_column_int64(stmt, 1);
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        why = "the value of \"" + key + "\" is not a 32-bit integer";
        return std::nullopt;
    }
    return std::make_pair(std::move(key), static_cast<std::int32_t>(v));
}

template <class Map>
std::optional<std::int32_t> lookup(const Map& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
}

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

SqliteStore::SqliteStore(std::string path, SqliteStoreOptions options)
    : path_(std::move(path)), file_(path_), options_(std::move(options)) {
    if (options_.readOnly) openForLooking();
    else open();
}

SqliteStore::~SqliteStore() {
    closing_ = true;
    if (db_ && !saving()) flush(kCloseWaitMs);
    closeDb();
}

std::uint64_t SqliteStore::checkpoints() const { return checkpointer_ ? checkpointer_->runs() : 0; }

// Reading may take in what another copy of the game saved; a store is never itself const.
std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
    const_cast<SqliteStore*>(this)->refresh();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SqliteStore::hasKey(std::string_view key) const {
    const_cast<SqliteStore*>(this)->refresh();
    return values_.find(key) != values_.end();
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) { change(key, value); }

void SqliteStore::deleteKey(std::string_view key) { change(key, std::nullopt); }

void SqliteStore::deleteAll() {
    values_.clear();
    if (!db_) return;
    unsaved_.clear();
    unsavedClear_ = true;
    tryToSave();
}

std::vector<PlayRecord> SqliteStore::records() const {
    const_cast<SqliteStore*>(this)->refresh();
    std::vector<PlayRecord> out;
    out.reserve(plays_.size());
    for (const auto& [id, r] : plays_) out.push_back(r);
    std::stable_sort(out.begin(), out.end(), [](const PlayRecord& a, const PlayRecord& b) {
        return a.startedAt != b.startedAt ? a.startedAt < b.startedAt : a.id < b.id;
    });
    return out;
}

std::optional<PlayRecord> SqliteStore::unfinished(PlayKind kind, std::string_view mode) const {
    const_cast<SqliteStore*>(this)->refresh();
    const PlayRecord* newest = nullptr;
    for (const auto& [id, r] : plays_) {
        if (r.finished || r.kind != kind || r.mode != mode) continue;
        if (!newest || r.startedAt > newest->startedAt || (r.startedAt == newest->startedAt && r.id > newest->id))
            newest = &r;
    }
    if (!newest) return std::nullopt;
    return *newest;
}

// As a preference write: memory first, then the file (or kept for the next try).
std::string SqliteStore::keep(const PlayRecord& record) {
    PlayRecord r = record;
    if (r.id.empty()) {
        // Unique among copies: the clock, the process, and a count shared by every store of
        // the process (two stores on one file in one process must not meet).
        static std::atomic<unsigned long long> made{0};
        const auto ms = static_cast<unsigned long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        char id[64];
        std::snprintf(id, sizeof id, "%011llx-%d-%llu", ms, static_cast<int>(::getpid()),
                      ++made);
        r.id = id;
    }
    const std::string id = r.id;
    plays_[id] = std::move(r);
    trimPlays(id);
    if (!db_) return id;
    unsavedPlays_.insert(id);
    tryToSave();
    return id;
}

// Past kMaxPlays records the oldest finished ones go (unfinished ones are plays under way,
// this copy's or another's), so the file and each read stay a bounded size.
void SqliteStore::trimPlays(const std::string& kept) {
    if (plays_.size() <= kMaxPlays) return;
    std::vector<const PlayRecord*> finished;
    for (const auto& [id, r] : plays_)
        if (r.finished && id != kept) finished.push_back(&r);
    const std::size_t over = std::min(plays_.size() - kMaxPlays, finished.size());
    if (over == 0) return;
    std::nth_element(finished.begin(), finished.begin() + std::ptrdiff_t(over - 1), finished.end(),
                     [](const PlayRecord* a, const PlayRecord* b) {
                         return a->startedAt != b->startedAt ? a->startedAt < b->startedAt : a->id < b->id;
                     });
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < over; ++i) gone.push_back(finished[i]->id);
    for (const std::string& id : gone) {
        plays_.erase(id);
        if (db_) unsavedPlays_.insert(id);
    }
}

void SqliteStore::eraseAll() {
    plays_.clear();
    if (!db_) return;
    unsavedPlays_.clear();
    unsavedPlaysClear_ = true;
    tryToSave();
}

// Memory first, so the game sees the change even when the disk refuses it.
void SqliteStore::change(std::string_view key, Value mine) {
    auto it = values_.find(key);
    const Value before = it == values_.end() ? Value{} : Value{it->second};
    if (mine) {
        if (it != values_.end()) it->second = *mine;
        else values_.emplace(std::string(key), *mine);
    } else if (it != values_.end()) {
        values_.erase(it);
    }
    if (!db_) return;
    if (auto u = unsaved_.find(key); u != unsaved_.end()) u->second.mine = mine;
    else unsaved_.emplace(std::string(key), Unsaved{mine, before});
    tryToSave();
}

// While another process holds the lock every change tries at once, without waiting (a try
// costs microseconds); after any other failure, not before the retry time.
void SqliteStore::tryToSave() {
    if (lockedSinceNs_ != 0) {
        flush(0);
    } else if (monotonicNs() >= retryAtNs_) {
        flush(options_.writeWaitMs);
    }
}

void SqliteStore::refresh() {
    if (!db_) return;
    const std::int64_t now = monotonicNs();
    if (!saving()) {
        if (now >= retryAtNs_) flush(0);
        return;
    }
    if (now - lastLookNs_ < kLookEveryNs) return;
    lastLookNs_ = now;
    busyBudgetNs_ = 0;
    if (finish(beginRead_) != SQLITE_OK) return;  // a lock on the log itself: look next time
    Values file;
    std::int64_t version = 0;
    const int rc = readFile(file, version);
    finish(rc == SQLITE_OK ? commit_ : rollback_);
    if (rc != SQLITE_OK) {
        fileVersion_ = -1;  // the copies may be half read: read the file again next time
        return;
    }
    if (version == fileVersion_) return;
    fileVersion_ = version;
    fileValues_ = file;
    values_ = std::move(file);  // nothing is unsaved here
    plays_ = filePlays_;
}

// The file's rows as of this transaction; from memory when no other process committed since
// this copy last looked (data_version counts only other connections' commits). The history is
// read into filePlays_ in place (it is the big one, and rarely changes under this copy).
int SqliteStore::readFile(Values& file, std::int64_t& version) {
    int rc = sqlite3_step(dataVersion_);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(dataVersion_);
        return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    version = sqlite3_column_int64(dataVersion_, 0);
    sqlite3_reset(dataVersion_);
    if (version == fileVersion_) {
        file = fileValues_;
        return SQLITE_OK;
    }
    file.clear();
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        // A row another program wrote that the game could not have written is passed over: the
        // file is in use, and this is not the moment to judge it (the next open does).
        std::string why;
        if (auto row = rowOf(selectAll_, why)) file.insert(std::move(*row));
    }
    sqlite3_reset(selectAll_);
    if (rc != SQLITE_DONE) return rc;
    filePlays_.clear();
    while ((rc = sqlite3_step(selectPlays_)) == SQLITE_ROW) {
        std::string why;
        if (auto play = storerows::playOfRow(selectPlays_, why)) filePlays_[play->id] = std::move(*play);
    }
    sqlite3_reset(selectPlays_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The history's part of a flush, on filePlays_ (the file as this transaction reads it): an
// erase first, then every record this copy changed, whole, and the rows it trimmed. True when
// it wrote anything.
bool SqliteStore::writePlays(int& rc) {
    bool wrote = unsavedPlaysClear_;
    if (rc == SQLITE_OK && unsavedPlaysClear_) {
        rc = finish(removePlays_);
        filePlays_.clear();
    }
    std::string times;
    for (const std::string& id : unsavedPlays_) {
        if (rc != SQLITE_OK) break;
        const auto mine = plays_.find(id);
        const auto theirs = filePlays_.find(id);
        if (mine == plays_.end()) {  // trimmed, or erased since
            if (theirs == filePlays_.end()) continue;
            sqlite3_bind_text(removePlay_, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
            rc = finish(removePlay_);
            filePlays_.erase(theirs);
            wrote = true;
            continue;
        }
        if (theirs != filePlays_.end() && theirs->second == mine->second) continue;  // the file holds it already
        storerows::bindPlay(upsertPlay_, mine->second, times);
        rc = finish(upsertPlay_);
        filePlays_[id] = mine->second;
        wrote = true;
    }
    return wrote;
}

SqliteStore::Value SqliteStore::settle(std::string_view key, const Unsaved& u, const Value& theirs) const {
    if (u.mine && theirs && options_.keepsHigher && options_.keepsHigher(key)) return std::max(*u.mine, *theirs);
    return theirs;
}

// One immediate transaction: the file's current rows, every unsaved change settled against
// them, commit. On success memory is the file.
bool SqliteStore::flush(int waitMs) {
    if (!db_) return false;
    if (saving()) return true;
    busyBudgetNs_ = std::int64_t(waitMs) * kMs;
    int rc = finish(begin_);
    if (rc != SQLITE_OK) {
        keepForLater(rc, sqliteReason(db_, rc));
        return false;
    }
    Values file;
    std::int64_t version = 0;
    rc = readFile(file, version);
    const bool theirPlays = version != fileVersion_;  // another copy's records came in
    Values next = unsavedClear_ ? Values{} : file;
    bool wrote = unsavedClear_;
    if (rc == SQLITE_OK && unsavedClear_) rc = finish(removeAll_);
    for (const auto& [key, u] : unsaved_) {
        if (rc != SQLITE_OK) break;
        const Value theirs = lookup(file, key);
        const Value result = unsavedClear_ || theirs == u.seen ? u.mine : settle(key, u, theirs);
        if (result == lookup(next, key)) continue;  // the file holds it already
        wrote = true;
        if (result) {
            bindKey(upsert_, key);
            sqlite3_bind_int(upsert_, 2, *result);
            rc = finish(upsert_);
            next[key] = *result;
        } else {
            bindKey(remove_, key);
            rc = finish(remove_);
            next.erase(key);
        }
    }
    if (writePlays(rc)) wrote = true;
    if (rc == SQLITE_OK) rc = finish(commit_);
    if (rc != SQLITE_OK) {
        fileVersion_ = -1;  // filePlays_ has rows the file may not: read it again next time
        std::string reason = sqliteReason(db_, rc);
        if (!sqlite3_get_autocommit(db_)) finish(rollback_);
        keepForLater(rc, std::move(reason));
        return false;
    }
    fileVersion_ = version;
    fileValues_ = next;
    values_ = std::move(next);
    unsaved_.clear();
    unsavedClear_ = false;
    // Memory is the file: every record this copy changed is in it now.
    if (theirPlays || unsavedPlaysClear_) plays_ = filePlays_;
    unsavedPlays_.clear();
    unsavedPlaysClear_ = false;
    lockedSinceNs_ = 0;
    retryAtNs_ = 0;
    lastLookNs_ = monotonicNs();
    // Said again only once a write went through: changes that came back to what the file holds
    // prove nothing about the disk.
    if (toldNotSaving_ && wrote) {
        toldNotSaving_ = false;
        notify({StoreNotice::Kind::SavingAgain, "Progress is being saved again in " + quotedPath(path_) + ".", path_,
                "", ""});
    }
    return true;
}

void SqliteStore::keepForLater(int rc, std::string reason) {
    const std::int64_t now = monotonicNs();
    if (isLock(rc)) {
        if (lockedSinceNs_ == 0) lockedSinceNs_ = now;
        retryAtNs_ = now + kLockRetryNs;
        if (toldNotSaving_ || now - lockedSinceNs_ < std::int64_t(options_.lockNoticeMs) * kMs) return;
        toldNotSaving_ = true;
        notify({StoreNotice::Kind::NotSaving,
                "Progress is not being saved for now: " + quotedPath(path_) +
                    " is locked by another program. The game goes on and keeps every change; they are saved "
                    "as soon as the file is free.",
                path_, "", "locked by another program"});
        return;
    }
    lockedSinceNs_ = 0;
    retryAtNs_ = now + std::int64_t(options_.retryMs) * kMs;
    if (toldNotSaving_) return;
    toldNotSaving_ = true;
    notify({StoreNotice::Kind::NotSaving,
            "Progress is not being saved: " + quotedPath(path_) + " cannot be written (" + reason +
                "). The game goes on and keeps every change; they are saved as soon as the file can be "
                "written again, but lost if the game is closed before.",
            path_, "", std::move(reason)});
}

int SqliteStore::onBusy(void* self, int count) {
    auto* s = static_cast<SqliteStore*>(self);
    const std::int64_t now = monotonicNs();
    if (count == 0) s->busySince_ = now;
    const std::int64_t left = s->busyBudgetNs_ - (now - s->busySince_);
    if (left <= 0) return 0;
    // Short naps: another copy of the game holds the lock for microseconds.
    const std::int64_t nap = std::min<std::int64_t>(left, 200000);
    timespec t{0, static_cast<long>(nap)};
    ::nanosleep(&t, nullptr);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Opening

bool SqliteStore::sideFilesAreFiles() {
    for (const char* s : kSideSuffixes) {
        const FoundFile side = storefile::inspect(file_ + s);
        if (side.kind == FoundFile::Kind::Other) {
            refuse(file_ + s, side.what);
            return false;
        }
    }
    return true;
}

void SqliteStore::open() {
    found_ = storefile::inspect(path_);
    file_ = found_.path;
    fileFound_ = found_.kind == FoundFile::Kind::Regular;
    if (found_.kind == FoundFile::Kind::Error) {
        stopSaving(found_.what);
        return;
    }
    if (found_.kind == FoundFile::Kind::Other) {
        refuse(path_, found_.what);
        return;
    }
    if (!sideFilesAreFiles()) return;
    removeStaleInitFiles(file_);
    // Each pass either ends with a usable file, or clears the way (a file moved aside, a fresh
    // file published) for the next. Another process racing us can cost a pass, never a file.
    for (int pass = 0; pass < 4; ++pass) {
        found_ = storefile::inspect(file_);
        if (found_.kind == FoundFile::Kind::Other || (found_.kind != FoundFile::Kind::Error && found_.path != file_)) {
            refuse(file_, found_.kind == FoundFile::Kind::Other ? found_.what : "a link that appeared meanwhile");
            return;
        }
        if (found_.kind == FoundFile::Kind::Error) {
            stopSaving(found_.what);
            return;
        }
        if (found_.kind == FoundFile::Kind::Missing) {
            Outcome made = createFresh();
            if (made.verdict == Verdict::NotAFile) return;
            if (made.verdict != Verdict::Ok) {
                stopSaving(withFolderProblem(file_, made.reason));
                return;
            }
            continue;
        }
        struct stat st;
        if (::stat(file_.c_str(), &st) != 0) continue;
        Outcome found = openExisting(st.st_size);
        if (found.verdict == Verdict::Ok) return;
        closeDb();
        if (found.verdict == Verdict::Unavailable) {
            if (values_.empty()) loadReadOnly();
            stopSaving(withFolderProblem(file_, found.reason));
            return;
        }
        if (!moveAside(found) && forGood_) return;
    }
    stopSaving("the file keeps changing under us");
}

void SqliteStore::openForLooking() {
    found_ = storefile::inspect(path_);
    file_ = found_.path;
    fileFound_ = found_.kind == FoundFile::Kind::Regular;
    switch (found_.kind) {
        case FoundFile::Kind::Missing: return;  // nothing stored: nothing to say
        case FoundFile::Kind::Error: unreadable(found_.what); return;
        case FoundFile::Kind::Other: unreadable("it is " + found_.what + ", not a regular file"); return;
        case FoundFile::Kind::Regular: break;
    }
    for (const char* s : kSideSuffixes) {
        const FoundFile side = storefile::inspect(file_ + s);
        if (side.kind == FoundFile::Kind::Other) {
            unreadable(quotedPath(file_ + s) + " is " + side.what + ", not a regular file");
            return;
        }
    }
    struct stat st;
    if (::stat(file_.c_str(), &st) == 0 && st.st_size == 0) {
        unreadable("the file is empty");
        return;
    }
    const Outcome loaded = loadReadOnly();
    if (loaded.verdict != Verdict::Ok) unreadable(loaded.reason);
}

SqliteStore::Outcome SqliteStore::openExisting(std::int64_t size) {
    if (size == 0) return {Verdict::Damaged, "the file is empty"};
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, vfs);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, sqliteReason(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    busyBudgetNs_ = std::int64_t(options_.openWaitMs) * kMs;
    sqlite3_busy_handler(db_, &SqliteStore::onBusy, this);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Outcome loaded = validateAndLoad(db_);
    if (loaded.verdict != Verdict::Ok) return loaded;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return configure();
}

SqliteStore::Outcome SqliteStore::validateAndLoad(sqlite3* db) {
    auto failed = [&](int rc) -> Outcome {
        return {meansDamage(rc) ? Verdict::Damaged : Verdict::Unavailable, sqliteReason(db, rc)};
    };
    std::int64_t appId = 0, version = 0;
    if (int rc = queryInt(db, "PRAGMA application_id", appId); rc != SQLITE_OK) return failed(rc);
    if (int rc = queryInt(db, "PRAGMA user_version", version); rc != SQLITE_OK) return failed(rc);
    // SQLite reads a short file as if zero-filled; a file smaller than one page is a cut-off one
    // (our own file always holds its pages, even with a -wal beside it).
    std::int64_t pageSize = 0;
    if (int rc = queryInt(db, "PRAGMA page_size", pageSize); rc != SQLITE_OK) return failed(rc);
    struct stat st;
    if (::stat(file_.c_str(), &st) == 0 && st.st_size < pageSize) {
        return {Verdict::Damaged, "the file is cut short at " + std::to_string(st.st_size) + " bytes"};
    }
    if (appId != kApplicationId) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "application id 0x%08llX", static_cast<unsigned long long>(appId) & 0xFFFFFFFFull);
        return {Verdict::Foreign, buf};
    }
    if (version > kSchemaVersion) {
        return {Verdict::Newer, "schema version " + std::to_string(version) + ", this build reads up to " +
                                    std::to_string(kSchemaVersion)};
    }
    if (version < 1) return {Verdict::Damaged, "schema version " + std::to_string(version)};
    fileSchema_ = static_cast<std::int32_t>(version);

    std::vector<std::string> problems;
    if (int rc = quickCheck(db, problems); rc != SQLITE_OK) return failed(rc);
    if (!problems.empty()) {
        // The check reports pages it could not read as findings, not as errors; those say the
        // disk failed, not that the bytes are bad.
        for (const auto& p : problems) {
            if (isReadFailure(p)) return {Verdict::Unavailable, p};
        }
        return {Verdict::Damaged, problems.front()};
    }

    // The tables must be the ones the game makes: for prefs a text key that is unique, and a
    // value. A table of another shape would be half-used (read, then refused at the first write).
    // A file of schema 1 has no history yet; the upgrade makes it.
    if (Outcome shaped = checkTable(db, "prefs", kPrefsShape); shaped.verdict != Verdict::Ok) return shaped;
    if (version >= 2) {
        if (Outcome shaped = checkTable(db, "plays", storerows::kPlaysShape); shaped.verdict != Verdict::Ok)
            return shaped;
    }

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    Values loaded;
    Outcome result;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string why;
        auto row = rowOf(stmt, why);
        if (!row) {
            result = {Verdict::Damaged, why};
            break;
        }
        loaded.insert(std::move(*row));
    }
    if (result.verdict == Verdict::Ok && rc != SQLITE_DONE) result = failed(rc);
    sqlite3_finalize(stmt);
    if (result.verdict != Verdict::Ok) return result;

    Plays plays;
    if (version >= 2) {
        rc = sqlite3_prepare_v2(db, storerows::kSelectPlays, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string why;
            auto play = storerows::playOfRow(stmt, why);
            if (!play) {
                result = {Verdict::Damaged, why};
                break;
            }
            plays[play->id] = std::move(*play);
        }
        if (result.verdict == Verdict::Ok && rc != SQLITE_DONE) result = failed(rc);
        sqlite3_finalize(stmt);
        if (result.verdict != Verdict::Ok) return result;
    }
    values_ = std::move(loaded);
    plays_ = std::move(plays);
    return result;
}

// The table `name` as the game makes it: a table whose columns are `shape`.
SqliteStore::Outcome SqliteStore::checkTable(sqlite3* db, const std::string& name, const char* shape) {
    auto failed = [&](int rc) -> Outcome {
        if (meansDamage(rc)) return {Verdict::Damaged, sqliteReason(db, rc)};
        return {Verdict::Unavailable, sqliteReason(db, rc)};
    };
    std::string type, found;
    const std::string typeSql = "SELECT coalesce((SELECT type FROM sqlite_schema WHERE name = '" + name + "'), '')";
    if (int rc = queryText(db, typeSql.c_str(), type); rc != SQLITE_OK) return failed(rc);
    if (type.empty()) return {Verdict::Damaged, "there is no " + name + " table"};
    const std::string shapeSql = "SELECT coalesce(group_concat(name || ':' || pk, ','), '') FROM "
                                 "(SELECT name, pk FROM pragma_table_info('" + name + "') ORDER BY cid)";
    if (int rc = queryText(db, shapeSql.c_str(), found); rc != SQLITE_OK) return failed(rc);
    if (type != "table" || found != shape) {
        return {Verdict::Damaged, "the " + name + " " + type + " has another shape (" +
                                      (found.empty() ? "no columns" : found) + ", not " + shape + ")"};
    }
    return {};
}

SqliteStore::Outcome SqliteStore::configure() {
    if (sqlite3_db_readonly(db_, "main") == 1) return {Verdict::Unavailable, "the file is read-only"};
    std::string mode;
    if (int rc = queryText(db_, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
        return {Verdict::Unavailable, sqliteReason(db_, rc)};
    }
    if (mode != "wal") return {Verdict::Unavailable, "cannot use a write-ahead log (journal mode " + mode + ")"};
    char* err = nullptr;
    if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, &err); rc != SQLITE_OK) {
        std::string reason = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return {Verdict::Unavailable, reason};
    }
    if (fileSchema_ < kSchemaVersion) {
        if (Outcome up = upgrade(); up.verdict != Verdict::Ok) return up;
    }
    // Replaces SQLite's automatic checkpoint, which would run inside the commit: the store's
    // own thread does it instead.
    checkpointer_ = std::make_unique<Checkpointer>(file_, options_.vfs);
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int frames) -> int {
            if (frames >= kCheckpointFrames) static_cast<SqliteStore*>(self)->checkpointer_->request(frames);
            return SQLITE_OK;
        },
        this);
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&beginRead_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&dataVersion_, "PRAGMA data_version"},
        {&selectAll_, "SELECT key, value FROM prefs"},
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
        {&selectPlays_, storerows::kSelectPlays},
        {&upsertPlay_, storerows::kUpsertPlay},
        {&removePlays_, storerows::kRemovePlays},
        {&removePlay_, storerows::kRemovePlay},
    };
    for (const auto& s : statements) {
        if (int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr); rc != SQLITE_OK) {
            return {Verdict::Unavailable, sqliteReason(db_, rc)};
        }
    }
    // Where this copy starts from, read in one transaction with its data_version.
    Values file;
    std::int64_t version = 0;
    int rc = finish(beginRead_);
    if (rc == SQLITE_OK) rc = readFile(file, version);
    finish(rc == SQLITE_OK ? commit_ : rollback_);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, sqliteReason(db_, rc)};
    fileVersion_ = version;
    fileValues_ = file;
    values_ = std::move(file);
    plays_ = filePlays_;
    lastLookNs_ = monotonicNs();
    return {};
}

// A file from an older build gets the steps above its version, all in one transaction: another
// copy of the game may have done it meanwhile (the version is read again under the lock), and
// an upgrade cut short leaves the file as it was.
SqliteStore::Outcome SqliteStore::upgrade() {
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return {Verdict::Unavailable, sqliteReason(db_, rc)};
    }
    std::int64_t version = 0;
    int rc = queryInt(db_, "PRAGMA user_version", version);
    std::string steps;
    for (const auto& step : kSchemaSteps) {
        if (step.version > version) steps += std::string(stepSql(step)) + "; ";
    }
    if (rc == SQLITE_OK && !steps.empty()) {
        steps += "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        rc = sqlite3_exec(db_, steps.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = "cannot bring the file up to schema version " + std::to_string(kSchemaVersion) + ": " +
                             sqliteReason(db_, rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return {Verdict::Unavailable, std::move(reason)};
    }
    fileSchema_ = kSchemaVersion;
    return {};
}

// Builds an empty store beside the target and publishes it with a rename that never replaces,
// so the path only ever holds a complete store; a kill halfway leaves an ".init-" file that the
// next start removes. If another process published first, its file wins and ours is dropped.
SqliteStore::Outcome SqliteStore::createFresh() {
    // A -wal or -journal without its file is the tail of some earlier store: SQLite would replay
    // it into the new one, so it goes aside first (only a regular file; anything else is refused).
    for (const char* s : {"-wal", "-journal"}) {
        std::string side = file_ + s;
        const FoundFile f = storefile::inspect(side);
        if (f.kind == FoundFile::Kind::Missing) continue;
        // Another copy of the game may have published its file and opened it since this one
        // looked: then the log is that copy's live one, not a leftover. A log is only ever made
        // after its file is in place, so the file being there now says so, and it is opened.
        if (storefile::inspect(file_).kind != FoundFile::Kind::Missing) return {};
        if (f.kind == FoundFile::Kind::Other || !isRegular(side)) {
            refuse(side, f.kind == FoundFile::Kind::Other ? f.what : "a link");
            return {Verdict::NotAFile, ""};
        }
        std::string aside = side + ".orphan-" + timestamp();
        if (int err = renameNoReplace(side, aside); err != 0) {
            return {Verdict::Unavailable, "cannot move " + quotedPath(side) + " aside: " + errnoText(err)};
        }
        notify({StoreNotice::Kind::MovedAside,
                "Found " + quotedPath(side) + " without its progress file. It was moved to " + quotedPath(aside) +
                    " and a fresh progress file was started.",
                path_, aside, "leftover " + std::string(s) + " file"});
    }

    const std::string tmp = file_ + ".init-" + std::to_string(::getpid());
    removeWithSideFiles(tmp);
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, vfs);
    std::string reason;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        std::string sql = "PRAGMA synchronous=FULL; BEGIN; ";
        for (const auto& step : kSchemaSteps) sql += std::string(stepSql(step)) + "; ";
        sql += "PRAGMA application_id=" + std::to_string(kApplicationId) +
               "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        std::string mode;
        if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK && mode != "wal") {
            rc = SQLITE_ERROR;
            reason = "cannot use a write-ahead log";
        }
        if (rc != SQLITE_OK && reason.empty()) reason = sqliteReason(db, rc);
    } else {
        reason = sqliteReason(db, rc);
    }
    // The WAL switch rewrote the header through the rollback journal, so the file is complete
    // on its own once closed.
    int closed = sqlite3_close(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        reason = sqlite3_errstr(closed);
    }
    if (rc != SQLITE_OK) {
        removeWithSideFiles(tmp);
        return {Verdict::Unavailable, "cannot create a progress file: " + reason};
    }
    for (const char* s : kSideSuffixes) {
        if (isRegular(tmp + s)) ::unlink((tmp + s).c_str());
    }
    int err = renameNoReplace(tmp, file_);
    removeWithSideFiles(tmp);
    if (err != 0 && err != EEXIST) return {Verdict::Unavailable, "cannot create a progress file: " + errnoText(err)};
    syncFolder(file_);
    return {};
}

// Nothing here decides the file is damaged; a read-only folder or disk just gets to show what
// it holds, and numblaze-store get/list to look.
SqliteStore::Outcome SqliteStore::loadReadOnly() {
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    auto attempt = [&](const std::string& name, int flags) -> Outcome {
        sqlite3* db = nullptr;
        Outcome out;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
        if (rc == SQLITE_OK) {
            busyBudgetNs_ = std::int64_t(options_.openWaitMs) * kMs;
            sqlite3_busy_handler(db, &SqliteStore::onBusy, this);
            out = validateAndLoad(db);
        } else {
            out = {Verdict::Unavailable, sqliteReason(db, rc)};
        }
        sqlite3_close(db);
        return out;
    };
    Outcome first = attempt(file_, SQLITE_OPEN_READONLY);
    if (first.verdict == Verdict::Ok || first.verdict != Verdict::Unavailable) return first;
    // A WAL store in a folder we cannot write has no -shm; without a pending -wal the main file
    // alone is the whole store.
    struct stat st;
    bool walPending = ::stat((file_ + "-wal").c_str(), &st) == 0 && st.st_size > 0;
    if (walPending) return first;
    Outcome second = attempt(fileUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return second.verdict == Verdict::Ok ? second : first;
}

// False when the file was left where it is: it changed since it was checked (the caller looks
// again), or it cannot be moved (then the store is memory only, said once).
bool SqliteStore::moveAside(const Outcome& why) {
    if (!storefile::stillSame(found_)) return false;  // never rename what was not checked
    const char* label = why.verdict == Verdict::Foreign ? "foreign" : why.verdict == Verdict::Newer ? "newer" : "damaged";
    const std::string base = file_ + "." + label + "-" + timestamp();
    std::string aside = base;
    int err = EEXIST;
    for (int n = 2; n < 1000 && err == EEXIST; ++n) {
        bool free = !exists(aside);
        for (const char* s : kSideSuffixes) free = free && !exists(aside + s);
        err = free ? renameNoReplace(file_, aside) : EEXIST;
        if (err == EEXIST) aside = base + "-" + std::to_string(n);
    }
    if (err != 0) {
        // Left where it is, untouched: the game plays from memory rather than replace it.
        stopSaving("it cannot be used (" + why.reason + ") and cannot be moved aside: " +
                   withFolderProblem(file_, errnoText(err)));
        return false;
    }
    // The side files belong to the old bytes; left here they would be replayed into the new store.
    for (const char* s : kSideSuffixes) {
        if (!exists(file_ + s)) continue;
        if (!isRegular(file_ + s)) {
            refuse(file_ + s, "not a regular file");
            return false;
        }
        if (int e = renameNoReplace(file_ + s, aside + s); e != 0) {
            stopSaving("cannot move " + quotedPath(file_ + s) + " aside: " + errnoText(e));
            return false;
        }
    }
    syncFolder(file_);
    std::string what;
    switch (why.verdict) {
        case Verdict::Foreign:
            what = quotedPath(path_) + " is not a Numblaze progress file";
            break;
        case Verdict::Newer:
            what = "The progress in " + quotedPath(path_) + " was saved by a newer version of Numblaze";
            break;
        default:
            what = "The saved progress in " + quotedPath(path_) + " is damaged";
            break;
    }
    notify({StoreNotice::Kind::MovedAside,
            what + " (" + why.reason + "). It was moved to " + quotedPath(aside) + " and a fresh progress file was started.",
            path_, aside, why.reason});
    return true;
}

// Something at the path that is not a regular file: left exactly as it is, never opened.
void SqliteStore::refuse(const std::string& who, const std::string& what) {
    std::string name = quotedPath(path_);
    if (who != path_) name += std::string(" (") + (who == file_ ? "a link to " : "its side file ") + quotedPath(who) + ")";
    stopSaving(what + ", not a regular file", name + " is " + what + ", not a regular file, so the game leaves it alone");
}

void SqliteStore::unreadable(const std::string& reason) {
    notify({StoreNotice::Kind::Unreadable,
            "The progress in " + quotedPath(path_) + " cannot be read (" + reason + "); it was left as it is.", path_,
            "", reason});
}

void SqliteStore::stopSaving(std::string reason, const std::string& sentence) {
    closeDb();
    forGood_ = true;
    unsaved_.clear();
    unsavedClear_ = false;
    if (toldNotSaving_) return;
    toldNotSaving_ = true;
    notify({StoreNotice::Kind::NotSaving,
            "Progress is not being saved: " +
                (sentence.empty() ? quotedPath(path_) + " cannot be written (" + reason + ")" : sentence) +
                ". The game goes on, but progress from now on lasts only until it is closed.",
            path_, "", std::move(reason)});
}

void SqliteStore::notify(StoreNotice notice) {
    if (closing_) return;
    notices_.push_back(std::move(notice));
    if (options_.onNotice) options_.onNotice(notices_.back());
}

void SqliteStore::closeDb() {
    checkpointer_.reset();  // waits for a checkpoint under way, before its file is let go
    for (sqlite3_stmt** s :
         {&begin_, &beginRead_, &commit_, &rollback_, &dataVersion_, &selectAll_, &upsert_, &remove_, &removeAll_,
          &selectPlays_, &upsertPlay_, &removePlays_, &removePlay_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace nb
