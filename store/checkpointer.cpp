#include "store/checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "store/file_kind.h"

namespace nb {

namespace {
using Clock = std::chrono::steady_clock;
// A checkpoint syncs the disk, and a commit made meanwhile can stall in the kernel behind that
// sync. Commits come in bursts (an answer writes two or three keys in one frame, then the next
// question fades in for a second without any), so the checkpoint waits for a pause this long...
constexpr auto kQuiet = std::chrono::milliseconds(100);
// ...but for no longer than this, nor once the log is this long (a burst that does not stop).
constexpr auto kLongest = std::chrono::seconds(2);
constexpr int kUrgentFrames = 4000;
// Between two runs: commits that came during one ask again at once.
constexpr auto kGap = std::chrono::milliseconds(50);
}  // namespace

Checkpointer::Checkpointer(std::string file, std::string vfs) : file_(std::move(file)), vfs_(std::move(vfs)) {}

Checkpointer::~Checkpointer() { stop(); }

void Checkpointer::request(int logFrames) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        const auto now = Clock::now();
        if (!wanted_) firstAsked_ = now;
        wanted_ = true;
        lastAsked_ = now;
        urgent_ = urgent_ || logFrames >= kUrgentFrames;
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

void Checkpointer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::string Checkpointer::lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

void Checkpointer::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        while (!stopping_ && !urgent_) {
            const auto due = std::min(lastAsked_ + kQuiet, firstAsked_ + kLongest);
            if (Clock::now() >= due) break;
            wake_.wait_until(lock, due);  // every commit meanwhile moves the pause on
        }
        if (stopping_) break;
        wanted_ = false;
        urgent_ = false;
        lock.unlock();
        const bool ok = checkpoint();
        lock.lock();
        if (ok) lastError_.clear();
        wake_.wait_for(lock, kGap, [this] { return stopping_; });
    }
    lock.unlock();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Checkpointer::checkpoint() {
    auto failed = [this](std::string why) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastError_ = std::move(why);
        sqlite3_close_v2(db_);  // a fresh connection next time
        db_ = nullptr;
        return false;
    };
    if (!db_) {
        // The store checked this file; checked again here, since opening it is a read.
        if (storefile::inspect(file_).kind != storefile::FoundFile::Kind::Regular) {
            return failed("the progress file is no longer a regular file");
        }
        const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                       vfs_.empty() ? nullptr : vfs_.c_str());
        if (rc != SQLITE_OK) return failed(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_extended_result_codes(db_, 1);
        // This connection must never be the one that tidies the log away at close.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // A connection finds the log only once it has read something.
    if (int rc = sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return failed(sqlite3_errmsg(db_));
    }
    // PASSIVE: copies what no reader still needs and never waits for anyone, so the game's
    // commits go on meanwhile.
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) return failed(sqlite3_errmsg(db_));
    if (rc == SQLITE_OK && logFrames > 0 && copied == logFrames) restartLog();
    runs_.fetch_add(1);
    return true;
}

// With every frame copied, the next commit starts the log over from its head, and the first
// commit into a fresh log syncs its header: milliseconds on some disks. One empty-handed commit
// here (the schema version written back unchanged) takes that sync off the game's next commit.
// Only when the lock is free at once: the game's commits never wait for this one.
void Checkpointer::restartLog() {
    sqlite3_busy_timeout(db_, 0);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr);
    std::int64_t version = 0;
    if (rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) version = sqlite3_column_int64(read, 0);
    else rc = SQLITE_ERROR;
    sqlite3_finalize(read);
    if (rc == SQLITE_OK) {
        const std::string same = "PRAGMA user_version = " + std::to_string(version);
        rc = sqlite3_exec(db_, same.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace nb
