#pragma once
// Progress kept in one SQLite file: a key-value table of 32-bit integers, and beside it the play
// history (schema version 2: a file of version 1 gets the table at open), kept with the same
// guarantees.
//
// Reads come from an in-memory copy. Every write, delete and delete-all is its own short
// immediate transaction, committed before the call returns, so it survives the process being
// killed right after. The store never throws and never stops the game: a file it cannot use is
// moved aside (never replaced), anything at the path that is not a regular file is left alone,
// and when a write cannot go through (the file locked by another program, a full disk) the
// change is kept in memory and written by itself once the cause is gone. Each of these is
// reported as a notice the app shows the player, once each way.
//
// Several copies of the game (and numblaze-store) may share one file. Before a read the store
// looks whether another process committed since (SQLite's data_version, a few microseconds) and
// takes in what changed. A write reads the key again inside its transaction: when another copy
// changed it after this copy last saw it, the write is stale, and the newer value in the file
// stands (memory takes it), except for keys named by `keepsHigher` (best scores), where the
// higher of the two stands. A key the other copy deleted stays deleted; a delete-all (the
// player's reset) always goes in. So a best that either game showed is never lowered by the
// other's stale write. Play records are each one copy's own (a copy writes only the records it
// made or took up), so they are written whole; another copy's records are taken in as its
// prefs are. A delete-all (the player's reset) leaves the history; eraseAll() empties it.
//
// Not thread-safe: one store is used from the game's one thread. Write-ahead-log checkpoints
// run on a thread of the store's own (store/checkpointer.h), never inside a commit.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/history.h"
#include "platform/prefs.h"
#include "store/file_kind.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nb {

class Checkpointer;

struct StoreNotice {
    enum class Kind {
        // The file at `path` could not be used; it now lies at `movedTo` and a fresh store began.
        MovedAside,
        // Progress is not being written to `path`; the game goes on from memory.
        NotSaving,
        // After NotSaving: what was kept in memory is written again, and so is every change.
        SavingAgain,
        // Read-only stores (numblaze-store get/list): the file cannot be read; it was left as it is.
        Unreadable,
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
    // Keys whose value only rises when two copies disagree (see above); none when empty.
    std::function<bool(std::string_view key)> keepsHigher;
    // Look only: never create, move or write the file (numblaze-store get and list).
    bool readOnly = false;
    // How long opening waits for another process holding the file.
    int openWaitMs = 5000;
    // How long a write waits for another process's lock before it is kept for later instead
    // (another copy of the game holds it for microseconds; a lock held longer is some other
    // program's, and is waited out in memory, not on the game's thread).
    int writeWaitMs = 10;
    // A write kept for later because of a lock is told to the player once it has waited this long.
    int lockNoticeMs = 1000;
    // A write that failed for any other reason is tried again this long after (at the next read
    // or write).
    int retryMs = 1000;
    // SQLite VFS to open the file through; empty means the default one. Tests inject faults here.
    std::string vfs;
};

class SqliteStore final : public PrefStore, public PlayHistory {
public:
    // Marks the file as ours ("NbLz"); any other id means a foreign SQLite file.
    static constexpr std::int32_t kApplicationId = 0x4E624C7A;
    // Layout of the file; a higher number in a file comes from a newer build of the game.
    static constexpr std::int32_t kSchemaVersion = 2;
    // Play records kept whole; past this many the oldest finished ones are trimmed (about
    // 0.3 to 1 KB each: a few megabytes at most).
    static constexpr std::size_t kMaxPlays = 10000;
    // Commits between checkpoints (SQLite's own default threshold, in log frames).
    static constexpr int kCheckpointFrames = 1000;

    explicit SqliteStore(std::string path, SqliteStoreOptions options = {});
    ~SqliteStore() override;  // one last try for anything kept in memory (no notice)
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    // Every change is already committed, or kept for the next try; nothing is left to flush.
    void save() override {}

    // PlayHistory: records oldest first (by when they began).
    std::vector<PlayRecord> records() const override;
    std::optional<PlayRecord> unfinished(PlayKind kind, std::string_view mode) const override;
    std::string keep(const PlayRecord& record) override;
    void eraseAll() override;

    const std::string& path() const { return path_; }
    // True while every change so far is in the file; false while some live in memory only
    // (waiting for a lock or a disk, or for good when the file could not be used at all).
    bool saving() const {
        return db_ != nullptr && unsaved_.empty() && !unsavedClear_ && unsavedPlays_.empty() && !unsavedPlaysClear_;
    }
    // True while the store has its file: changes not in it yet are tried again. False when the
    // store is memory only for the rest of the run.
    bool hasFile() const { return db_ != nullptr; }
    // False when nothing was at the path (read-only stores never make one).
    bool fileFound() const { return fileFound_; }
    // Everything reported so far, oldest first.
    const std::vector<StoreNotice>& notices() const { return notices_; }
    // What the game sees, as of the last read or write.
    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    // Checkpoints that have run, on the store's own thread.
    std::uint64_t checkpoints() const;

private:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    using Plays = std::map<std::string, PlayRecord, std::less<>>;  // by id
    using Value = std::optional<std::int32_t>;  // nullopt: no such key
    // A change the file does not have yet, and what the key held when this copy made it.
    struct Unsaved {
        Value mine;
        Value seen;
    };
    enum class Verdict { Ok, Damaged, Foreign, Newer, Unavailable, NotAFile };
    struct Outcome {
        Verdict verdict = Verdict::Ok;
        std::string reason;
    };

    void open();
    void openForLooking();
    Outcome openExisting(std::int64_t size);
    Outcome createFresh();
    Outcome validateAndLoad(sqlite3* db);
    static Outcome checkTable(sqlite3* db, const std::string& name, const char* shape);
    Outcome configure();
    Outcome upgrade();
    Outcome loadReadOnly();
    bool moveAside(const Outcome& why);
    bool sideFilesAreFiles();
    void refuse(const std::string& who, const std::string& what);
    void unreadable(const std::string& reason);
    // Memory only for the rest of the run; `sentence` in place of "PATH cannot be written (reason)".
    void stopSaving(std::string reason, const std::string& sentence = {});

    void change(std::string_view key, Value mine);
    void tryToSave();
    void refresh();                  // before a read: takes in what other processes committed
    bool flush(int waitMs);          // writes what is unsaved; false when it is kept for later
    int readFile(Values& file, std::int64_t& version);  // inside a transaction
    bool writePlays(int& rc);                            // inside flush's transaction
    void trimPlays(const std::string& kept);
    void keepForLater(int rc, std::string reason);
    Value settle(std::string_view key, const Unsaved& u, const Value& theirs) const;
    static int onBusy(void* self, int count);

    void notify(StoreNotice notice);
    void closeDb();

    std::string path_;  // as given: what the player is told
    std::string file_;  // with links followed: where the bytes are
    storefile::FoundFile found_;  // the file as last checked, before it was opened
    SqliteStoreOptions options_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* beginRead_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    sqlite3_stmt* selectPlays_ = nullptr;
    sqlite3_stmt* upsertPlay_ = nullptr;
    sqlite3_stmt* removePlays_ = nullptr;
    sqlite3_stmt* removePlay_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;

    Values values_;                  // what the game sees
    Values fileValues_;              // the file as this copy last read or wrote it...
    std::int64_t fileVersion_ = -1;  // ...at this data_version
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    bool unsavedClear_ = false;  // a delete-all not yet written (goes before unsaved_)
    Plays plays_;                // the history as the game sees it
    Plays filePlays_;            // as this copy last read or wrote it (with fileValues_)
    std::set<std::string, std::less<>> unsavedPlays_;  // ids whose record (or trim) the file lacks
    bool unsavedPlaysClear_ = false;                  // an erase not yet written

    std::int64_t busyBudgetNs_ = 0, busySince_ = 0;  // the wait of the statement under way
    std::int64_t lastLookNs_ = 0;                    // last data_version check
    std::int64_t retryAtNs_ = 0;                     // no try before this while something is unsaved
    std::int64_t lockedSinceNs_ = 0;                 // first try that met a lock, 0 when none
    bool toldNotSaving_ = false;  // said NotSaving and not SavingAgain since
    bool forGood_ = false;        // memory only for the rest of the run
    bool fileFound_ = false;
    std::int32_t fileSchema_ = kSchemaVersion;  // the version the file said at open
    bool closing_ = false;        // no notices from the destructor
    std::vector<StoreNotice> notices_;
};

}  // namespace nb
