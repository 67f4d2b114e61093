#include "store/sqlite_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

namespace nb {
namespace {

// Durability choice: WAL with synchronous=NORMAL. A commit appends its frames to the -wal file
// with write(); once write() has returned the bytes sit in the kernel's page cache, which
// outlives a killed process, so the change survives SIGKILL right after the call returns
// (about 20 us a commit here). Only a power cut or kernel crash can drop the last few commits,
// and even then the file stays consistent. FULL would fsync every commit (~0.3 ms) to cover
// power cuts too; for quiz scores that is not worth fifteen times the cost.
constexpr const char* kSchemaSql =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),"
    " value INTEGER NOT NULL CHECK (typeof(value) = 'integer'"
    "  AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";

// Same threshold as SQLite's automatic checkpoint: the log is copied into the file every
// thousand commits or so.
constexpr int kCheckpointFrames = 1000;

const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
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
        case SQLITE_ERROR:  // e.g. "unsupported file format", "no such table: prefs"
            return true;
        default:
            return false;
    }
}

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

void removeWithSideFiles(const std::string& p) {
    ::unlink(p.c_str());
    for (const char* s : kSideSuffixes) ::unlink((p + s).c_str());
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
        if (ownOrDead) ::unlink((folder + "/" + name).c_str());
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

// Steps a statement to its end. A pragma that changes the file (journal_mode=WAL) hands out its
// row first and commits after it, so its error only shows here.
int finish(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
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

}  // namespace

SqliteStore::SqliteStore(std::string path, SqliteStoreOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    open();
}

SqliteStore::~SqliteStore() { closeDb(); }

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SqliteStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Memory first, so the game sees the value even when the disk refuses it.
void SqliteStore::setInt(std::string_view key, std::int32_t value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (!db_) return;
    sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    execute(upsert_);
}

void SqliteStore::deleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!db_) return;
    sqlite3_bind_text(remove_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    execute(remove_);
}

void SqliteStore::deleteAll() {
    values_.clear();
    if (!db_) return;
    execute(removeAll_);
}

// One statement outside any explicit transaction is its own transaction, committed (and so
// safe from a process kill) when sqlite3_step returns SQLITE_DONE.
void SqliteStore::execute(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    std::string reason;
    if (rc != SQLITE_DONE) reason = sqliteReason(db_, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) stopSaving(reason);
}

void SqliteStore::open() {
    removeStaleInitFiles(path_);
    // Each pass either ends with a usable file, or clears the way (a file moved aside, a fresh
    // file published) for the next. Another process racing us can cost a pass, never a file.
    for (int pass = 0; pass < 4; ++pass) {
        struct stat st;
        if (::stat(path_.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                stopSaving(errnoText(errno));
                return;
            }
            Outcome made = createFresh();
            if (made.verdict != Verdict::Ok) {
                stopSaving(withFolderProblem(path_, made.reason));
                return;
            }
            continue;
        }
        Outcome found = openExisting();
        if (found.verdict == Verdict::Ok) return;
        closeDb();
        if (found.verdict == Verdict::Unavailable) {
            if (values_.empty()) loadReadOnly();
            stopSaving(withFolderProblem(path_, found.reason));
            return;
        }
        moveAside(found);
        if (reportedNotSaving_) return;
    }
    stopSaving("the file keeps changing under us");
}

SqliteStore::Outcome SqliteStore::openExisting() {
    struct stat st;
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        return {Verdict::Damaged, "the file is empty"};
    }
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, vfs);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, sqliteReason(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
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
    if (::stat(path_.c_str(), &st) == 0 && st.st_size < pageSize) {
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

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    std::map<std::string, std::int32_t, std::less<>> loaded;
    Outcome result;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            result = {Verdict::Damaged, "a key that is not text"};
            break;
        }
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        std::int64_t v = sqlite3_column_int64(stmt, 1);
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            result = {Verdict::Damaged, "the value of \"" + key + "\" is not a 32-bit integer"};
            break;
        }
        loaded[std::move(key)] = static_cast<std::int32_t>(v);
    }
    if (result.verdict == Verdict::Ok && rc != SQLITE_DONE) result = failed(rc);
    sqlite3_finalize(stmt);
    if (result.verdict == Verdict::Ok) values_ = std::move(loaded);
    return result;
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
    // SQLite's own automatic checkpoint drops its errors; this one passes them on, so a disk
    // that fails while copying the log into the file is noticed like any other write error.
    sqlite3_wal_hook(
        db_,
        [](void*, sqlite3* db, const char* name, int frames) -> int {
            if (frames < kCheckpointFrames) return SQLITE_OK;
            int rc = sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return (rc & 0xff) == SQLITE_BUSY ? SQLITE_OK : rc;
        },
        nullptr);
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr); rc != SQLITE_OK) {
            return {Verdict::Unavailable, sqliteReason(db_, rc)};
        }
    }
    return {};
}

// Builds an empty store beside the target and publishes it with a rename that never replaces,
// so the path only ever holds a complete store; a kill halfway leaves an ".init-" file that the
// next start removes. If another process published first, its file wins and ours is dropped.
SqliteStore::Outcome SqliteStore::createFresh() {
    // A -wal or -journal without its file is the tail of some earlier store: SQLite would replay
    // it into the new one, so it goes aside first.
    for (const char* s : {"-wal", "-journal"}) {
        std::string side = path_ + s;
        if (!exists(side)) continue;
        std::string aside = side + ".orphan-" + timestamp();
        if (int err = renameNoReplace(side, aside); err != 0) {
            return {Verdict::Unavailable, "cannot move " + quotedPath(side) + " aside: " + errnoText(err)};
        }
        notify({StoreNotice::Kind::MovedAside,
                "Found " + quotedPath(side) + " without its progress file. It was moved to " + quotedPath(aside) +
                    " and a fresh progress file was started.",
                path_, aside, "leftover " + std::string(s) + " file"});
    }

    const std::string tmp = path_ + ".init-" + std::to_string(::getpid());
    removeWithSideFiles(tmp);
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    std::string reason;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        const std::string sql = "PRAGMA synchronous=FULL; BEGIN; " + std::string(kSchemaSql) +
                                "; PRAGMA application_id=" + std::to_string(kApplicationId) +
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
    for (const char* s : kSideSuffixes) ::unlink((tmp + s).c_str());
    int err = renameNoReplace(tmp, path_);
    removeWithSideFiles(tmp);
    if (err != 0 && err != EEXIST) return {Verdict::Unavailable, "cannot create a progress file: " + errnoText(err)};
    syncFolder(path_);
    return {};
}

// Nothing here decides the file is damaged; a read-only folder or disk just gets to show what
// it holds.
void SqliteStore::loadReadOnly() {
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    auto attempt = [&](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(name.c_str(), &db, flags, vfs) == SQLITE_OK) {
            sqlite3_busy_timeout(db, options_.busyTimeoutMs);
            ok = validateAndLoad(db).verdict == Verdict::Ok;
        }
        sqlite3_close(db);
        return ok;
    };
    if (attempt(path_, SQLITE_OPEN_READONLY)) return;
    // A WAL store in a folder we cannot write has no -shm; without a pending -wal the main file
    // alone is the whole store.
    struct stat st;
    bool walPending = ::stat((path_ + "-wal").c_str(), &st) == 0 && st.st_size > 0;
    if (!walPending) attempt(fileUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void SqliteStore::moveAside(const Outcome& why) {
    const char* label = why.verdict == Verdict::Foreign ? "foreign" : why.verdict == Verdict::Newer ? "newer" : "damaged";
    const std::string base = path_ + "." + label + "-" + timestamp();
    std::string aside = base;
    int err = EEXIST;
    for (int n = 2; n < 1000 && err == EEXIST; ++n) {
        bool free = !exists(aside);
        for (const char* s : kSideSuffixes) free = free && !exists(aside + s);
        err = free ? renameNoReplace(path_, aside) : EEXIST;
        if (err == EEXIST) aside = base + "-" + std::to_string(n);
    }
    if (err != 0) {
        // Left where it is, untouched: the game plays from memory rather than replace it.
        stopSaving("it cannot be used (" + why.reason + ") and cannot be moved aside: " +
                   withFolderProblem(path_, errnoText(err)));
        return;
    }
    // The side files belong to the old bytes; left here they would be replayed into the new store.
    for (const char* s : kSideSuffixes) {
        if (!exists(path_ + s)) continue;
        if (int e = renameNoReplace(path_ + s, aside + s); e != 0) {
            stopSaving("cannot move " + quotedPath(path_ + s) + " aside: " + errnoText(e));
            return;
        }
    }
    syncFolder(path_);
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
}

void SqliteStore::stopSaving(std::string reason) {
    closeDb();
    if (reportedNotSaving_) return;
    reportedNotSaving_ = true;
    notify({StoreNotice::Kind::NotSaving,
            "Progress is not being saved: " + quotedPath(path_) + " cannot be written (" + reason +
                "). The game goes on, but progress from now on lasts only until it is closed.",
            path_, "", std::move(reason)});
}

void SqliteStore::notify(StoreNotice notice) {
    notices_.push_back(std::move(notice));
    if (options_.onNotice) options_.onNotice(notices_.back());
}

void SqliteStore::closeDb() {
    for (sqlite3_stmt** s : {&upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace nb
