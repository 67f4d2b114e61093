#pragma once
// Progress kept in one SQLite file: a key-value table of 32-bit integers.
//
// Reads come from an in-memory copy loaded at open. Every write, delete and delete-all is its
// own short transaction, committed before the call returns, so it survives the process being
// killed right after. The store never throws and never stops the game: a file it cannot use
// is moved aside (never replaced), and when the disk refuses a write the store carries on from
// memory. Both cases are reported as notices the app can show the player.
//
// Not thread-safe: one store is used from the game's one thread. Several processes may share
// one file; each write waits for the others' short transactions instead of failing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nb {

struct StoreNotice {
    enum class Kind {
        // The file at `path` could not be used; it now lies at `movedTo` and a fresh store began.
        MovedAside,
        // Progress is no longer written to `path`; the game goes on from memory.
        NotSaving,
    };
    Kind kind;
    std::string text;     // one or two sentences for the player, naming the paths
    std::string path;     // the store file
    std::string movedTo;  // MovedAside only
    std::string reason;   // what went wrong, e.g. "file is not a database"
};

using StoreNoticeHandler = std::function<void(const StoreNotice&)>;

struct SqliteStoreOptions {
    // Called once per notice, as it happens (notices during open arrive inside the constructor).
    StoreNoticeHandler onNotice;
    // How long a write waits for another process holding the file before it counts as failed.
    int busyTimeoutMs = 5000;
    // SQLite VFS to open the file through; empty means the default one. Tests inject faults here.
    std::string vfs;
};

class SqliteStore final : public PrefStore {
public:
    // Marks the file as ours ("NbLz"); any other id means a foreign SQLite file.
    static constexpr std::int32_t kApplicationId = 0x4E624C7A;
    // Layout of the file; a higher number in a file comes from a newer build of the game.
    static constexpr std::int32_t kSchemaVersion = 1;

    explicit SqliteStore(std::string path, SqliteStoreOptions options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    // Every change is already committed; nothing is left to flush.
    void save() override {}

    const std::string& path() const { return path_; }
    // False once progress goes to memory only (from the start, or after a failed write).
    bool saving() const { return db_ != nullptr; }
    // Everything reported so far, oldest first.
    const std::vector<StoreNotice>& notices() const { return notices_; }
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }

private:
    enum class Verdict { Ok, Damaged, Foreign, Newer, Unavailable };
    struct Outcome {
        Verdict verdict = Verdict::Ok;
        std::string reason;
    };

    void open();
    Outcome openExisting();
    Outcome createFresh();
    Outcome validateAndLoad(sqlite3* db);
    Outcome configure();
    void loadReadOnly();
    void moveAside(const Outcome& why);
    void execute(sqlite3_stmt* stmt);
    void stopSaving(std::string reason);
    void notify(StoreNotice notice);
    void closeDb();

    std::string path_;
    SqliteStoreOptions options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    std::map<std::string, std::int32_t, std::less<>> values_;
    std::vector<StoreNotice> notices_;
    bool reportedNotSaving_ = false;
};

}  // namespace nb
