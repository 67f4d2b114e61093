// The preference stores: what every PrefStore must do, the SQLite file store's round trip,
// unusable files, read-only and full disks, kills and two processes on one file.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/memory_store.h"
#include "store/paths.h"
#include "store/sqlite_store.h"
#include "tests/store/fault_vfs.h"
#include "tests/store/store_test_util.h"

namespace {

using nb::SqliteStore;
using nb::StoreNotice;
using nbtest::checksum;
using nbtest::fileExists;
using nbtest::RawDb;
using nbtest::readBytes;
using nbtest::TempDir;
using nbtest::writeBytes;
using Values = std::map<std::string, std::int32_t, std::less<>>;

// Notices put each path in double quotes, and searching for the quoted form keeps a longer name
// from matching: "/x/progress.sqlite3" with its closing quote is not found inside
// "/x/progress.sqlite3-wal".
std::string inQuotes(const std::string& p) { return "\"" + p + "\""; }

// A healthy store holding `values`, closed.
void makeStoreWith(const std::string& path, const Values& values) {
    // The store is a local, so it is closed when the function returns and the caller may damage or
    // reopen the file at once. An empty map still leaves a file behind.
    SqliteStore store(path);
    for (const auto& [k, v] : values) store.setInt(k, v);
}

// ---------------------------------------------------------------------------------------------
// What every store does, the memory one and the file one alike.

struct StoreKind {
    const char* name;
    // Gets the fixture's scratch folder. The memory store ignores it; the file store puts its file
    // there, so no two tests share one.
    std::function<std::unique_ptr<nb::PrefStore>(const std::string& dir)> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }


class PrefStoreSemantics : public testing::TestWithParam<StoreKind> {
protected:
    // Belongs to the fixture, so it outlives the store that each test body makes as a local, and
    // the folder is still there when the file store closes.
    TempDir dir;
};

TEST_P(PrefStoreSemantics, BehavesAsAMapOfIntegers) {
    auto store = GetParam().make(dir.path());
    EXPECT_EQ(store->getInt("Score"), 0);
    EXPECT_EQ(store->getInt("Levels", 1), 1);
    EXPECT_FALSE(store->hasKey("Score"));

    store->setInt("Score", 7);
    store->setInt("score", -3);  // keys are case-sensitive
    // A stored 0 has to differ from a missing key: the read below gives 5 as fallback and must
    // still get 0, so a store may not use 0 to mean "absent".
    store->setInt("Counter", 0);
    EXPECT_EQ(store->getInt("Score"), 7);
    EXPECT_EQ(store->getInt("score"), -3);
    EXPECT_EQ(store->getInt("Counter", 5), 0) << "a stored 0 wins over the fallback";
    EXPECT_TRUE(store->hasKey("Counter"));

    store->setInt("Score", 8);
    EXPECT_EQ(store->getInt("Score"), 8);
    // The two ends of the 32-bit range must come back unchanged, so neither can serve a store as a
    // marker for a missing or deleted key.
    store->setInt("max", INT32_MAX);
    store->setInt("min", INT32_MIN);
    EXPECT_EQ(store->getInt("max"), INT32_MAX);
    EXPECT_EQ(store->getInt("min"), INT32_MIN);

    store->deleteKey("Score");
    // Deleting a key that was never written must do nothing, neither throw nor disturb the other
    // keys.
    store->deleteKey("never-written");
    EXPECT_FALSE(store->hasKey("Score"));
    EXPECT_EQ(store->getInt("Score", 4), 4);
    EXPECT_EQ(store->getInt("score"), -3);

    store->save();
    EXPECT_EQ(store->getInt("max"), INT32_MAX);

    store->deleteAll();
    for (const char* k : {"score", "Counter", "max", "min"}) EXPECT_FALSE(store->hasKey(k)) << k;
    // The store must stay usable after deleteAll, and the new value must win over the fallback 1.
    store->setInt("Levels", 2);
    EXPECT_EQ(store->getInt("Levels", 1), 2);
}

TEST_P(PrefStoreSemantics, KeysAreOnlyData) {
    auto store = GetParam().make(dir.path());
    // The length is given because the constructor from a plain C string would stop at the zero
    // byte and make "a", which is a key of its own in the list below.
    const std::string nul("a\0b", 3);
    const std::vector<std::pair<std::string, std::int32_t>> keys = {
        {"", 1}, {"it's", 2}, {"'); DROP TABLE prefs; --", 3}, {"?1", 4}, {"ключ 🎲", 5}, {nul, 6}, {"a", 7},
    };
    // Everything is written before anything is read, so that two keys that collapse into one are
    // noticed: if the key with the zero byte were cut to "a", the later 7 would replace its 6 and
    // its read would fail.
    for (const auto& [k, v] : keys) store->setInt(k, v);
    for (const auto& [k, v] : keys) EXPECT_EQ(store->getInt(k, -1), v) << k;
    // The same check for deletion: a name cut at the zero byte would delete "a" instead.
    store->deleteKey(nul);
    EXPECT_EQ(store->getInt("a", -1), 7);
    EXPECT_FALSE(store->hasKey(nul));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefStoreSemantics,
    testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<nb::MemoryStore>(); }},
                    StoreKind{"Sqlite",
                              [](const std::string& dir) {
                                  return std::make_unique<SqliteStore>(dir + "/progress.sqlite3");
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file store on a healthy file.

TEST(SqliteStore, ReopenFindsEveryChange) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // A plain map that receives the same changes as the store. It is compared twice, with the
    // store's memory before the close and with what a second store reads from the file.
    Values expected;
    {
        SqliteStore store(path);
        ASSERT_TRUE(store.saving());
        // The seed is fixed and the generator's output is set by the C++ standard, so a failure
        // comes back on each run.
        std::mt19937 rng(7);
        for (int i = 0; i < 300; ++i) {
            // 300 steps over 40 names make most keys go through several writes and deletes, not
            // just a first insert.
            std::string key = "k" + std::to_string(rng() % 40);
            switch (rng() % 6) {
                case 0:
                    store.deleteKey(key);
                    expected.erase(key);
                    break;
                case 1:
                    // Draw 1 clears the store just when i is also a multiple of 50, which is
                    // possible at six steps (0, 50, ... 250). At other steps it falls through to
                    // an ordinary write, so the map does not stay nearly empty.
                    if (i % 50 == 0) {
                        store.deleteAll();
                        expected.clear();
                        break;
                    }
                    [[fallthrough]];
                default: {
                    // The unsigned draw is reinterpreted as signed, so about half the values are
                    // negative: 4294967295 becomes -1.
                    auto v = static_cast<std::int32_t>(rng());
                    store.setInt(key, v);
                    expected[key] = v;
                }
            }
        }
        // Written after the loop, so that no deleteAll can remove it before the file is read
        // again.
        store.setInt("'); DROP TABLE prefs; --", 9);
        expected["'); DROP TABLE prefs; --"] = 9;
        EXPECT_EQ(store.values(), expected);
        EXPECT_TRUE(store.notices().empty());
    }
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_TRUE(reopened.saving());
    EXPECT_EQ(reopened.values(), expected);

    // The file says whose it is, and it is kept in a write-ahead log.
    RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("PRAGMA application_id"), std::to_string(SqliteStore::kApplicationId));
    EXPECT_EQ(raw.text("PRAGMA user_version"), std::to_string(SqliteStore::kSchemaVersion));
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

// ---------------------------------------------------------------------------------------------
// The play history in the same file.

nb::PlayRecord play(const char* started, const char* marks, nb::PlayKind kind = nb::PlayKind::Run) {
    nb::PlayRecord r;
    r.kind = kind;
    // The mode follows the kind: a Daily play is "Daily", while a Run and a Practice both get
    // "Add". Tests that need another mode overwrite it afterwards.
    r.mode = kind == nb::PlayKind::Daily ? "Daily" : "Add";
    r.startedAt = started;
    // Each character of marks is one answer, and its time grows by 100 ms with its position: "RWT"
    // gives 900, 1000 and 1100. Distinct times let a test see a lost or swapped entry.
    for (const char* m = marks; *m; ++m) r.add(nb::Outcome(*m), 900 + 100 * (m - marks));
    // Counted from the marks so that the record agrees with itself: "RRW" scores 2, "T" scores 0.
    r.score = r.count(nb::Outcome::Right);
    return r;
}

TEST(SqliteStoreHistory, KeepsEveryRecordWholeAndTheResetLeavesThem) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    std::vector<nb::PlayRecord> kept;
    {
        SqliteStore store(path);
        // Kept first although it starts an hour after the next one, so the order checked further
        // down must come from the start times and not from the order of the keep() calls.
        const std::string a = store.keep(play("2026-12-24 10:00:00", "RRW"));
        const std::string b = store.keep(play("2026-12-24 09:00:00", "T", nb::PlayKind::Practice));
        EXPECT_NE(a, b);
        EXPECT_FALSE(a.empty());
        // Kept again under its id: replaced, not added.
        nb::PlayRecord grown = play("2026-12-24 10:00:00", "RRWR");
        // The id is what ties this record to the first. The start time is the same too, but a
        // record without the id would be a new play.
        grown.id = a;
        grown.finished = true;
        EXPECT_EQ(store.keep(grown), a);
        nb::PlayRecord daily = play("2026-12-24 11:00:00", "RRRRRRRRRRRRRRW", nb::PlayKind::Daily);
        daily.day = "2026-12-24";
        daily.ranked = true;
        // Quotes and SQL in a text field must be stored as they are, as with keys; a statement
        // pasted together from it would break or drop the table.
        daily.mode = "it's \"quoted\"'); DROP TABLE plays; --";
        store.keep(daily);
        store.setInt("Score", 4);
        store.deleteAll();  // the level mode's RESET ALL: progress goes, the history stays
        // Four keep() calls leave three records, because the grown one took the place of the
        // first. The copy is used after the close to compare with the file.
        kept = store.records();
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(store.values().empty());
    }
    // Oldest first, each as it was kept.
    EXPECT_EQ(kept[0].startedAt, "2026-12-24 09:00:00");
    EXPECT_EQ(kept[1].marks, "RRWR");
    EXPECT_TRUE(kept[1].finished);
    // The list has a fourth time, 1200, for the added mark: a replacement brings the whole record
    // and does not leave the old three times in place.
    EXPECT_EQ(kept[1].timesMs, (std::vector<std::int32_t>{900, 1000, 1100, 1200}));
    EXPECT_EQ(kept[2].mode, "it's \"quoted\"'); DROP TABLE plays; --");
    EXPECT_TRUE(kept[2].ranked);
    EXPECT_EQ(kept[2].day, "2026-12-24");

    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.records(), kept);
    // Unlike deleteAll above, this clears the history along with the keys. The write that follows
    // shows that the store still saves afterwards.
    reopened.eraseAll();  // the player chose to erase the history too
    reopened.setInt("Levels", 2);
    EXPECT_TRUE(reopened.records().empty());
    // Opened while the previous store is still open, so the erase and the new key must already be
    // in the file and cannot depend on a write at close.
    SqliteStore again(path);
    EXPECT_TRUE(again.records().empty());
    EXPECT_EQ(again.values(), (Values{{"Levels", 2}}));
}

// A file from a build before the history keeps its progress and gets the table at open.
TEST(SqliteStoreHistory, AFileOfSchemaOneGetsTheHistoryAndKeepsItsProgress) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    {
        RawDb db(path);
        // Builds the older layout by hand: the game's own application id, version 1 and a prefs
        // table, but no plays table. The id matters, since a file without it would be taken for
        // another program's and moved aside.
        db.exec("PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId) +
                "; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),"
                " value INTEGER NOT NULL CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
                " WITHOUT ROWID;"
                "INSERT INTO prefs VALUES('highscore', 41), ('Levels', 7)");
    }
    {
        SqliteStore store(path);
        EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;
        EXPECT_TRUE(store.saving());
        EXPECT_EQ(store.values(), (Values{{"Levels", 7}, {"highscore", 41}}));
        EXPECT_TRUE(store.records().empty());
        store.keep(play("2026-12-24 10:00:00", "RW"));
    }
    // Opened after the store has closed, and read-only, so the check cannot change what it looks
    // at. It confirms both the raised version and a play stored in the new table.
    RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("PRAGMA user_version"), "2");
    EXPECT_EQ(raw.text("SELECT marks FROM plays"), "RW");
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.records().size(), 1u);
    EXPECT_EQ(reopened.getInt("highscore"), 41);
}

// Past the bound the oldest finished records go, from memory and the file; a play still under
// way is never trimmed, however old.
TEST(SqliteStoreHistory, PastTheBoundTheOldestFinishedRecordsAreTrimmed) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    const std::size_t bound = SqliteStore::kMaxPlays;
    {
        SqliteStore store(path);
        // It sorts before every record made in the loop, so trimming purely by age would take it
        // first. Leaving finished unset is what must protect it.
        nb::PlayRecord open = play("2000-01-01 00:00:00", "R");  // older than all, not finished
        const std::string openId = store.keep(open);
        // With the open play this keeps bound + 3 records, so exactly three have to go, and they
        // must be the finished ones with i = 0, 1 and 2.
        for (std::size_t i = 0; i < bound + 2; ++i) {
            char at[32];
            // Start times rise with i, which the test needs to know which records are oldest. i =
            // 0 gives 2026-01-01 00:00, i = 40 gives 2026-01-02 00:40 and i = 1000 gives
            // 2026-02-01 16:40. The month wraps at i = 12000, so the order holds for a bound below
            // that.
            std::snprintf(at, sizeof at, "2026-%02zu-%02zu %02zu:%02zu:00", 1 + i / 1000 % 12, 1 + i / 40 % 25,
                          i / 60 % 24, i % 60);
            nb::PlayRecord r = play(at, "RW");
            r.finished = true;
            r.score = std::int32_t(i);  // tells the records apart
            store.keep(r);
        }
        const std::vector<nb::PlayRecord> kept = store.records();
        ASSERT_EQ(kept.size(), bound);
        // Records come oldest first, so the play from the year 2000 must still be at the front.
        EXPECT_EQ(kept.front().id, openId);
        EXPECT_TRUE(store.saving());
    }
    RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("SELECT count(*) FROM plays"), std::to_string(bound));
    // The three oldest finished ones (scores 0, 1 and 2: January the 1st, 00:00 to 00:02) went.
    EXPECT_EQ(raw.text("SELECT count(*) FROM plays WHERE score IN (0, 1, 2) AND finished = 1"), "0");
    // The edge of the trim: the fourth oldest stays, so not one record too many was removed. The
    // queries ask for finished = 1 because the open play has score 1 from its single R and would
    // otherwise be counted with the trimmed ones.
    EXPECT_EQ(raw.text("SELECT count(*) FROM plays WHERE score = 3 AND finished = 1"), "1");
}

// A record kept while another program holds the file waits in memory, as a key does.
TEST(SqliteStoreHistory, ALockedFileKeepsThePlayAndSavesItWhenFree) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    SqliteStore store(path);
    RawDb other(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the uncommitted row gives the store
    // something to take in after the commit.
    other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Counter', 2)");
    // keep() must return a usable id even though the file cannot be written, because the caller
    // needs it to replace the record as the play grows.
    const std::string id = store.keep(play("2026-12-24 10:00:00", "RWT"));
    EXPECT_FALSE(store.saving());
    ASSERT_EQ(store.records().size(), 1u) << "kept in memory meanwhile";
    other.exec("COMMIT");
    // Long enough for the store's next try to be due. The getInt below is what triggers that try,
    // so it has to come before saving() is asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(store.getInt("Counter"), 2);
    EXPECT_TRUE(store.saving());
    // Read through the other connection, so it proves that the play reached the file. The times
    // are stored as comma-separated text in the order of the marks.
    EXPECT_EQ(other.text("SELECT marks || ' ' || times FROM plays WHERE id = '" + id + "'"), "RWT 900,1000,1100");
}

TEST(SqliteStoreHistory, TwoCopiesSeeEachOthersPlaysAndAnEraseReachesBoth) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // Two stores in one process, each with its own memory, stand for two running copies of the
    // game.
    SqliteStore one(path), two(path);
    const std::string mine = one.keep(play("2026-12-24 10:00:00", "R"));
    const std::string theirs = two.keep(play("2026-12-24 10:00:05", "W"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // reads look for other commits every 2 ms
    ASSERT_EQ(one.records().size(), 2u);
    EXPECT_EQ(two.records().size(), 2u);
    // Each copy grows its own record; neither loses the other's.
    nb::PlayRecord grown = one.records()[0];
    ASSERT_EQ(grown.id, mine);
    grown.add(nb::Outcome::Right, 700);
    one.keep(grown);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::vector<nb::PlayRecord> seen = two.records();
    ASSERT_EQ(seen.size(), 2u);
    // The order is by start time, 10:00:00 before 10:00:05, so the grown record stays first. Its
    // second mark shows that a replacement, and not just an added record, reaches the other copy.
    EXPECT_EQ(seen[0].marks, "RR");
    EXPECT_EQ(seen[1].id, theirs);
    two.eraseAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(one.records().empty());
}

// The lock is held by this very thread, so a write that waited for it would never come back:
// the write must return at once with the change kept, and land by itself once the lock is gone.
TEST(SqliteStore, ALockedFileKeepsTheWriteAndSavesItWhenFree) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // Declared before the store because the callback writes into it, so it is still alive if the
    // store reports something while closing.
    std::vector<StoreNotice> seen;
    nb::SqliteStoreOptions options;
    options.onNotice = [&](const StoreNotice& n) { seen.push_back(n); };
    options.lockNoticeMs = 0;  // tell the player at the first lock met
    SqliteStore store(path, options);
    RawDb other(path);
    other.exec("BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Counter', 2)");
    // Three writes meet the same lock. The two to Score must end as one kept value, 6, and the
    // three together must produce a single notice.
    store.setInt("Score", 5);
    store.setInt("Score", 6);
    store.setInt("highscore", 6);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.getInt("Score"), 6) << "kept in memory meanwhile";
    ASSERT_EQ(seen.size(), 1u) << "told once, not once per write";
    EXPECT_EQ(seen[0].kind, StoreNotice::Kind::NotSaving);
    EXPECT_NE(seen[0].text.find(inQuotes(path)), std::string::npos) << seen[0].text;
    EXPECT_NE(seen[0].text.find("locked"), std::string::npos) << seen[0].text;

    other.exec("COMMIT");
    // The next look at the store (a read, as the game does every step) tries again.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(store.getInt("Counter"), 2) << "and what the other program wrote comes in";
    EXPECT_TRUE(store.saving());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].kind, StoreNotice::Kind::SavingAgain);
    EXPECT_NE(seen[1].text.find(inQuotes(path)), std::string::npos) << seen[1].text;
    // Asked of the other connection, since the store's own getInt would answer 6 from memory even
    // if nothing had been written.
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'Score'"), "6");
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'highscore'"), "6");
    EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'Counter'"), "2");
}

// A short lock (another copy of the game in the middle of its commit) is no news for the player.
TEST(SqliteStore, AShortLockIsNotToldAndTheWriteLandsWithTheNext) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // Default options: here the time before a lock is reported is left as it is, where the test
    // above set it to 0 to hear of it at once.
    SqliteStore store(path);
    {
        RawDb other(path);
        other.exec("BEGIN IMMEDIATE");
        store.setInt("Score", 1);
        EXPECT_FALSE(store.saving());
        other.exec("ROLLBACK");
    }
    // A write to another key has to take the kept Score along; no pause and no read come before
    // it.
    store.setInt("Counter", 1);
    EXPECT_TRUE(store.saving());
    EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;
    // The first store is still open, so both values must already be in the file, not waiting for
    // its close.
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.values(), (Values{{"Counter", 1}, {"Score", 1}}));
}

TEST(SqliteStore, ALockStillHeldAtCloseCostsOnlyWhatWasNeverSaved) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStoreWith(path, {{"Score", 1}});
    {
        RawDb other(path);  // outlives the store
        SqliteStore store(path);
        other.exec("BEGIN IMMEDIATE");
        // This stays in memory. Locals are destroyed in reverse order, so the store closes first,
        // while the other connection still holds its transaction, and the old value 1 is what
        // remains in the file.
        store.setInt("Score", 2);
        // The store closes while the lock is held: its last try gives up, it does not hang.
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.values(), (Values{{"Score", 1}}));
}

// Any failed write, not just a lock: once the disk takes writes again, everything kept goes in.
TEST(SqliteStore, AFailingDiskIsTriedAgainAndSavingResumes) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStoreWith(path, {{"Levels", 3}});
    // One instance is shared by the tests in this process, so each test that arms a fault has to
    // disarm it again, or later stores opened through this VFS would fail too.
    auto& vfs = nbtest::FaultVfs::instance();
    nb::SqliteStoreOptions options;
    options.vfs = nbtest::FaultVfs::kName;
    // No wait between tries, so the first change after the disk recovers is saved at once and the
    // test needs no sleep.
    options.retryMs = 0;
    {
        SqliteStore store(path, options);
        // Armed after the store has opened, so the fault hits the writes and not the opening.
        vfs.arm(nbtest::FaultOp::Write, 1, /*forever=*/true, SQLITE_FULL);
        store.setInt("Score", 1);
        store.setInt("Score", 2);
        store.deleteKey("Levels");
        ASSERT_EQ(store.notices().size(), 1u);
        EXPECT_EQ(store.notices()[0].kind, StoreNotice::Kind::NotSaving);
        EXPECT_NE(store.notices()[0].reason.find("full"), std::string::npos) << store.notices()[0].reason;
        vfs.disarm();
        // One successful write must bring in everything kept before it: Score with its last value
        // 2, and the deletion of Levels. That is why Levels is missing from the values read at the
        // end.
        store.setInt("Counter", 1);
        EXPECT_TRUE(store.saving());
        ASSERT_EQ(store.notices().size(), 2u);
        EXPECT_EQ(store.notices()[1].kind, StoreNotice::Kind::SavingAgain);
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.values(), (Values{{"Counter", 1}, {"Score", 2}}));
}

TEST(SqliteStore, RemovesWhatADeadProcessLeftHalfBuilt) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // Above any pid the kernel hands out, so certainly no live process.
    const std::string stale = path + ".init-999999999";
    // Both names must go, the unfinished file and its rollback journal. They carry the id of a
    // process that does not exist, which tells them from the files of a copy that is starting
    // right now.
    writeBytes(stale, "half a store");
    writeBytes(stale + "-journal", "half a journal");
    SqliteStore store(path);
    // The cleaning is silent: the player's own file was not involved, so there is nothing to tell.
    EXPECT_TRUE(store.notices().empty());
    EXPECT_FALSE(fileExists(stale));
    EXPECT_FALSE(fileExists(stale + "-journal"));
}

TEST(SqliteStore, MovesALeftoverLogAsideBeforeStartingFresh) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // There is a log but no main file. Its bytes may be somebody's last progress, so they must
    // survive under another name and must not get mixed into the new database.
    writeBytes(path + "-wal", "an old write-ahead log");
    std::vector<StoreNotice> seen;
    nb::SqliteStoreOptions options;
    options.onNotice = [&](const StoreNotice& n) { seen.push_back(n); };
    SqliteStore store(path, options);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, StoreNotice::Kind::MovedAside);
    EXPECT_NE(seen[0].text.find(inQuotes(path + "-wal")), std::string::npos) << seen[0].text;
    EXPECT_NE(seen[0].text.find(inQuotes(seen[0].movedTo)), std::string::npos) << seen[0].text;
    EXPECT_EQ(readBytes(seen[0].movedTo), "an old write-ahead log");
    EXPECT_TRUE(store.saving());
    store.setInt("Score", 1);
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.getInt("Score"), 1);
}

// ---------------------------------------------------------------------------------------------
// Files the store cannot use: each is moved aside whole and a fresh store starts.

// A healthy store with `n` keys, closed.
void makeStore(const std::string& path, int n) {
    SqliteStore store(path);
    // Values follow from the names, so tests can state them without asking the store: key2 holds
    // 2000.
    for (int i = 0; i < n; ++i) store.setInt("key" + std::to_string(i), i * 1000);
}

std::string flipped(std::string bytes, std::size_t at) {
    // XOR with 0xFF turns all eight bits over, so the byte differs whatever it was. at() throws
    // when the file is shorter than the offset, which fails the test where plain indexing would be
    // undefined.
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0xFF);
    return bytes;
}

struct BadFile {
    const char* name;
    const char* label;  // the word in the moved-aside name
    // Must leave the finished file at path with no connection open on it, because the test takes
    // checksums right after.
    std::function<void(const std::string& path)> make;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }


// Files built by hand below carry this id, so they are recognised as the game's and judged by
// their content. Without it they would count as foreign and get the wrong label.
const std::string kOurs = std::to_string(SqliteStore::kApplicationId);

const BadFile kBadFiles[] = {
    {"Empty", "damaged", [](const std::string& p) { writeBytes(p, ""); }},
    {"TruncatedHeader", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // A SQLite header is 100 bytes long, so 60 keeps the opening magic text but cuts the
         // header itself.
         writeBytes(p, readBytes(p).substr(0, 60));
     }},
    {"TruncatedPages", "damaged",
     [](const std::string& p) {
         // 600 keys fill several pages, so that cutting the file after the second one really loses
         // data. With 3 keys there would be nothing to cut.
         makeStore(p, 600);
         std::string bytes = readBytes(p);
         // An ASSERT in a lambda returns from the lambda alone. The failure is recorded, but the
         // test body goes on with the uncut file.
         ASSERT_GE(bytes.size(), 4u * 4096) << "needs a store of several pages";
         writeBytes(p, bytes.substr(0, 2 * 4096));
     }},
    {"RandomBytes", "damaged",
     [](const std::string& p) {
         std::mt19937 rng(42);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeBytes(p, bytes);
     }},
    {"FlippedMagic", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // Byte 0 is the first letter of the text that begins every SQLite file, so SQLite no
         // longer takes it for a database.
         writeBytes(p, flipped(readBytes(p), 0));
     }},
    {"FlippedSchemaPage", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         writeBytes(p, flipped(readBytes(p), 100));  // b-tree header of page 1
     }},
    {"FlippedTablePage", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         writeBytes(p, flipped(readBytes(p), 4096));  // b-tree header of the table's page
     }},
    {"FlippedCellPointer", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // The header of a leaf page is 8 bytes and the cell pointers follow it. The page still
         // looks valid by its header, so the damage shows only when its cells are followed or
         // checked.
         writeBytes(p, flipped(readBytes(p), 4096 + 8));  // first cell pointer of the table's page
     }},
    {"ForeignSqlite", "foreign",
     [](const std::string& p) {
         RawDb db(p);
         db.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 12)");
     }},
    {"ForeignWithItsLog", "foreign",
     [](const std::string& p) {
         // Copied while the writer still holds it open, so the last rows live only in the -wal.
         TempDir elsewhere;
         const std::string src = elsewhere.file("other.db");
         RawDb db(src);
         // With automatic checkpoints off, the table and its row stay in the log and are not
         // copied into the main file.
         db.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                 "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('kept')");
         writeBytes(p, readBytes(src));
         // The log has to be moved along with its database, or the row would be lost. The
         // shared-memory file is not copied, as SQLite can rebuild it from the log.
         writeBytes(p + "-wal", readBytes(src + "-wal"));
         ASSERT_FALSE(readBytes(p + "-wal").empty());
     }},
    {"OtherApplicationId", "foreign",
     [](const std::string& p) {
         makeStore(p, 3);
         // The tables stay exactly as the store made them, so the id alone must make the file
         // foreign. The temporary connection closes at the end of the statement, before the test
         // looks at the file.
         RawDb(p).exec("PRAGMA application_id = 305419896");
     }},
    {"NewerSchema", "newer",
     [](const std::string& p) {
         makeStore(p, 3);
         // One above the version this build knows. The file is not broken, so it gets its own
         // label, and it must not be opened and rewritten by the older code.
         RawDb(p).exec("PRAGMA user_version = " + std::to_string(SqliteStore::kSchemaVersion + 1));
     }},
    {"NoSchemaVersion", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         RawDb(p).exec("PRAGMA user_version = 0");
     }},
    {"MissingTable", "damaged",
     [](const std::string& p) {
         RawDb db(p);
         db.exec("PRAGMA application_id = " + kOurs + "; PRAGMA user_version = 1; CREATE TABLE other(x)");
     }},
    {"ValueAbove32Bits", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // One more than the largest 32-bit value. The table's CHECK would refuse it, so checks
         // are switched off on this connection to get the row in.
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES('Score', 2147483648)");
     }},
    {"ValueBelow32Bits", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1; UPDATE prefs SET value = -2147483649 WHERE key = 'key1'");
     }},
    {"TextValue", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES('Score', 'lots')");
     }},
    {"RealValue", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // A column declared INTEGER keeps 1.5 as a real, since it cannot be converted without
         // loss. Reading it as an integer would quietly give 1, so the type has to be looked at.
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES('Score', 1.5)");
     }},
    // A prefs table of another shape would be half-used: read, then refused at the first write.
    {"PrefsWithoutUniqueKey", "damaged",
     [](const std::string& p) {
         RawDb db(p);
         // Score is there twice, as 5 and as 6, which a table with a unique key could not hold,
         // and nothing says which one counts.
         db.exec("PRAGMA application_id = " + kOurs + "; PRAGMA user_version = 1;"
                 "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('Score', 5), ('Score', 6)");
     }},
    {"PrefsWithAnotherColumn", "damaged",
     [](const std::string& p) {
         RawDb db(p);
         db.exec("PRAGMA application_id = " + kOurs + "; PRAGMA user_version = 1;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER, note TEXT); "
                 "INSERT INTO prefs VALUES('Score', 5, 'x')");
     }},
    {"PrefsAsAView", "damaged",
     [](const std::string& p) {
         RawDb db(p);
         // A view answers the same SELECT as the table would, with sensible rows, but SQLite
         // refuses to write to it. Looking at the rows alone would not find this.
         db.exec("PRAGMA application_id = " + kOurs + "; PRAGMA user_version = 1;"
                 "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO t VALUES('Score', 5);"
                 "CREATE VIEW prefs AS SELECT key, value FROM t");
     }},
    {"BlobKey", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // A TEXT column does not convert a blob, so the key stays one and no text lookup would
         // find it.
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES(x'00ff', 1)");
     }},
    // The play history (schema 2) is progress too: a table the game did not make, or a row it
    // could not have written, is damage like a bad prefs row.
    {"SchemaTwoWithoutPlays", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // The file still says the current version, so a missing history table cannot be explained
         // as an older layout and is not simply created.
         RawDb(p).exec("DROP TABLE plays");
     }},
    {"PlaysWithAnotherShape", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         RawDb(p).exec("DROP TABLE plays; CREATE TABLE plays(id TEXT PRIMARY KEY, score INTEGER)");
     }},
    {"PlayWithAMarkNotRWT", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // Checks are left on here, so the table itself accepts the mark X, and finding it is up
         // to the store when it reads the row.
         RawDb(p).exec("INSERT INTO plays VALUES('x', 'run', 'Add', '2026-12-24 10:00:00', 1, 'RX', '10,20', 0, '', 0)");
     }},
    {"PlayWithTimesNotMatchingItsMarks", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         // Two marks with one time: each column is fine alone, and the fault lies in how they fit
         // together.
         RawDb(p).exec("INSERT INTO plays VALUES('x', 'run', 'Add', '2026-12-24 10:00:00', 1, 'RW', '10', 0, '', 0)");
     }},
    {"PlayOfAnUnknownKind", "damaged",
     [](const std::string& p) {
         makeStore(p, 3);
         RawDb(p).exec("PRAGMA ignore_check_constraints = 1;"
                       "INSERT INTO plays VALUES('x', 'race', 'Add', '2026-12-24 10:00:00', 1, 'R', '10', 1, '', 0)");
     }},
};

class UnusableFile : public testing::TestWithParam<BadFile> {};

TEST_P(UnusableFile, IsMovedAsideWholeAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    GetParam().make(path);
    ASSERT_TRUE(fileExists(path));
    // Taken before the store opens. Suffixes without a file are left out, so in most cases just
    // the main file is compared, and the log as well where a case made one.
    std::map<std::string, std::uint64_t> before;  // suffix -> checksum
    for (const char* s : {"", "-wal", "-journal"}) {
        if (fileExists(path + s)) before[s] = checksum(readBytes(path + s));
    }

    std::vector<StoreNotice> seen;
    nb::SqliteStoreOptions options;
    options.onNotice = [&](const StoreNotice& n) { seen.push_back(n); };
    {
        SqliteStore store(path, options);
        // The callback and the store's own list must agree. ASSERT is needed, because the next
        // lines index both.
        ASSERT_EQ(seen.size(), 1u);
        ASSERT_EQ(store.notices().size(), 1u);
        const StoreNotice& n = seen[0];
        EXPECT_EQ(n.kind, StoreNotice::Kind::MovedAside);
        EXPECT_EQ(n.path, path);
        EXPECT_NE(n.text.find(inQuotes(path)), std::string::npos) << n.text;
        EXPECT_NE(n.text.find(inQuotes(n.movedTo)), std::string::npos) << n.text;
        EXPECT_FALSE(n.reason.empty());
        const std::string prefix = path + "." + GetParam().label + "-";
        // Compares just the beginning, for example "progress.sqlite3.damaged-", as the rest of the
        // name differs from run to run.
        EXPECT_EQ(n.movedTo.compare(0, prefix.size(), prefix), 0) << n.movedTo;
        for (const auto& [suffix, sum] : before) {
            // Side files must move under the same new name with their suffix kept, because SQLite
            // looks for the log at the database's name plus "-wal".
            EXPECT_EQ(checksum(readBytes(n.movedTo + suffix)), sum) << "moved-aside bytes of " << suffix;
        }

        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(store.values().empty());
        store.setInt("Score", 3);
    }
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty()) << reopened.notices()[0].text;
    // Score is the single key: nothing from the unusable file, such as key0 to key2, found its way
    // into the new one.
    EXPECT_EQ(reopened.values(), (Values{{"Score", 3}}));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(SqliteStore, TwoDamagedFilesInOneSecondKeepBoth) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    std::vector<std::string> aside;
    for (const char* bytes : {"first junk", "second junk"}) {
        {
            SqliteStore fresh(path);  // leaves a healthy store...
        }
        // The store above is closed by its block first; otherwise its close could write into the
        // junk.
        writeBytes(path, bytes);  // ...that then gets overwritten
        SqliteStore store(path);
        ASSERT_EQ(store.notices().size(), 1u);
        aside.push_back(store.notices()[0].movedTo);
    }
    // Both files are moved within moments and under the same label, so a name made from the time
    // alone could repeat and the second would replace the first.
    ASSERT_NE(aside[0], aside[1]);
    EXPECT_EQ(readBytes(aside[0]), "first junk");
    EXPECT_EQ(readBytes(aside[1]), "second junk");
}

// ---------------------------------------------------------------------------------------------
// Disks that refuse writes: the game goes on from memory and hears about it once.

// Makes a folder read-only for this process. Permissions do not stop root, so as root the folder
// becomes a read-only bind mount in a private mount namespace of this test process.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& dir) : dir_(dir) {
        // An ordinary user gets by with chmod. As root the steps build on each other: a mount
        // namespace of its own, made private so that nothing spreads to the system, then the
        // folder bound onto itself, then that bind remounted read-only, since the first bind does
        // not take the flag.
        if (::geteuid() != 0) {
            chmodded_ = ::chmod(dir.c_str(), 0555) == 0;
        } else if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            // Set before the read-only remount, so that the destructor removes the bind even if
            // the remount fails.
            mounted_ = true;
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
        // Whether the folder refuses writes is found by trying, because the steps above can fail
        // or have no effect depending on the machine's rights.
        const std::string probe = dir + "/probe";
        int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
        } else {
            // Counts only when the refusal is the wanted one, EROFS from the mount or EACCES from
            // the permissions. Any other error leaves this false, and the tests skip themselves.
            works_ = errno == EROFS || errno == EACCES;
        }
    }
    ~ReadOnlyFolder() {
        // Has to be undone before the scratch folder goes away, so each test declares this object
        // after its TempDir.
        if (mounted_) ::umount(dir_.c_str());
        if (chmodded_) ::chmod(dir_.c_str(), 0755);
    }
    bool works() const { return works_; }

private:
    std::string dir_;
    bool mounted_ = false;
    bool chmodded_ = false;
    bool works_ = false;
};

void expectOneNotSaving(const SqliteStore& store, const std::string& path) {
    // Expects one notice over the store's whole life, so it fits right after the first failure. If
    // this fails, just the helper returns and the calling test goes on.
    ASSERT_EQ(store.notices().size(), 1u);
    const StoreNotice& n = store.notices()[0];
    EXPECT_EQ(n.kind, StoreNotice::Kind::NotSaving);
    EXPECT_NE(n.text.find("not being saved"), std::string::npos) << n.text;
    EXPECT_NE(n.text.find(inQuotes(path)), std::string::npos) << n.text;
    EXPECT_FALSE(store.saving());
}

TEST(SqliteStore, ReadOnlyFolderShowsSavedProgressAndPlaysOnFromMemory) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStore(path, 3);
    const auto sumBefore = checksum(readBytes(path));
    // The listing shows that no log, journal or half-built file was left either, which the
    // checksum of the main file could not tell.
    const auto filesBefore = nbtest::listDir(dir.path());
    {
        ReadOnlyFolder ro(dir.path());
        if (!ro.works()) GTEST_SKIP() << "cannot make a folder read-only here (root without mount rights)";
        SqliteStore store(path);
        expectOneNotSaving(store, path);
        // A store that cannot save must still read: key2 was written as 2 * 1000.
        EXPECT_EQ(store.getInt("key2"), 2000) << "saved progress is still shown";
        for (int i = 0; i < 5; ++i) store.setInt("Score", i);
        store.deleteKey("key1");
        // Even a reset works on memory alone here. After the folder is writable again the file
        // still holds key2, as the end of the test checks.
        store.deleteAll();
        store.setInt("Counter", 2);
        EXPECT_EQ(store.getInt("Counter"), 2);
        EXPECT_EQ(store.notices().size(), 1u) << "told once, not once per write";
    }
    EXPECT_EQ(checksum(readBytes(path)), sumBefore);
    EXPECT_EQ(nbtest::listDir(dir.path()), filesBefore);
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.getInt("key2"), 2000);
    EXPECT_FALSE(reopened.hasKey("Counter"));
}

TEST(SqliteStore, ReadOnlyFolderWithoutAFilePlaysFromMemory) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // Destroyed after the store and before the folder object, so the store closes while writing is
    // still impossible and the folder can then be cleaned up.
    ReadOnlyFolder ro(dir.path());
    if (!ro.works()) GTEST_SKIP() << "cannot make a folder read-only here (root without mount rights)";
    SqliteStore store(path);
    expectOneNotSaving(store, path);
    store.setInt("Score", 4);
    store.setInt("Score", 5);
    EXPECT_EQ(store.getInt("Score"), 5);
    EXPECT_EQ(store.notices().size(), 1u);
    EXPECT_TRUE(nbtest::listDir(dir.path()).empty());
}

TEST(SqliteStore, DamagedFileInAReadOnlyFolderStaysUntouched) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    writeBytes(path, "not a store at all");
    ReadOnlyFolder ro(dir.path());
    if (!ro.works()) GTEST_SKIP() << "cannot make a folder read-only here (root without mount rights)";
    SqliteStore store(path);
    expectOneNotSaving(store, path);
    // Without a place to move it to, the file must not be overwritten. The store gives up saving
    // and starts empty from memory, and the reason names that step.
    EXPECT_NE(store.notices()[0].reason.find("cannot be moved aside"), std::string::npos) << store.notices()[0].reason;
    EXPECT_EQ(readBytes(path), "not a store at all");
    EXPECT_TRUE(store.values().empty());
    store.setInt("Score", 2);
    EXPECT_EQ(store.getInt("Score"), 2);
}

TEST(SqliteStore, MissingFolderPlaysFromMemory) {
    TempDir dir;
    // The store does not create missing parent folders. That is the work of defaultStorePath,
    // tested at the end.
    const std::string path = dir.file("no-such-folder/progress.sqlite3");
    SqliteStore store(path);
    expectOneNotSaving(store, path);
    store.setInt("Score", 1);
    EXPECT_EQ(store.getInt("Score"), 1);
}

TEST(SqliteStore, FullDiskKeepsWhatWasCommittedAndTellsOnce) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStore(path, 3);
    auto& vfs = nbtest::FaultVfs::instance();
    // Armed before the store opens, so that the next checks can show that opening a healthy file
    // writes nothing to it.
    vfs.arm(nbtest::FaultOp::Write, 1, /*forever=*/true, SQLITE_FULL);
    {
        nb::SqliteStoreOptions options;
        options.vfs = nbtest::FaultVfs::kName;
        SqliteStore store(path, options);
        EXPECT_TRUE(store.saving()) << "opening reads only";
        EXPECT_TRUE(store.notices().empty());
        store.setInt("Score", 10);
        expectOneNotSaving(store, path);
        EXPECT_NE(store.notices()[0].reason.find("full"), std::string::npos) << store.notices()[0].reason;
        // The values end at 19, and each of the nine writes meets the full disk without another
        // notice.
        for (int i = 11; i < 20; ++i) store.setInt("Score", i);
        store.deleteKey("key0");
        EXPECT_EQ(store.getInt("Score"), 19);
        EXPECT_FALSE(store.hasKey("key0"));
        EXPECT_EQ(store.notices().size(), 1u);
    }
    // Disarmed after the store has closed, so its last try at close failed as well. That is why
    // the file still has the three original keys and no Score.
    vfs.disarm();
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.values(), (Values{{"key0", 0}, {"key1", 1000}, {"key2", 2000}}));
}

TEST(SqliteStore, DiskErrorWhileOpeningNeverMovesTheFile) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStore(path, 3);
    const auto sumBefore = checksum(readBytes(path));
    auto& vfs = nbtest::FaultVfs::instance();
    // An I/O error says nothing about the content, so unlike the damaged files above this one must
    // stay where it is, whether the opening or the first read fails.
    for (auto op : {nbtest::FaultOp::Open, nbtest::FaultOp::Read}) {
        SCOPED_TRACE(nbtest::faultOpName(op));
        vfs.arm(op, 1, /*forever=*/true);
        nb::SqliteStoreOptions options;
        options.vfs = nbtest::FaultVfs::kName;
        SqliteStore store(path, options);
        // The disk works again from here, but the store has already decided: the Score written
        // below stays in memory, and the file keeps its three keys.
        vfs.disarm();
        expectOneNotSaving(store, path);
        EXPECT_EQ(checksum(readBytes(path)), sumBefore);
        store.setInt("Score", 1);
        EXPECT_EQ(store.getInt("Score"), 1);
    }
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.values().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Other processes: killed ones, and two at once.

// Runs `child` in a forked process that is SIGKILLed the moment it returns.
void runThenKill(const std::function<void()>& child) {
    // The child gets a copy of the whole process, so no store may be open here: a SQLite
    // connection must not be carried over a fork.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        child();
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Any other end, such as a crash in the child or a normal exit, would mean the case did not
    // run as planned.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

struct KilledWrite {
    const char* name;
    Values before;
    std::function<void(nb::PrefStore&)> write;
    Values after;
};
void PrintTo(const KilledWrite& c, std::ostream* os) { *os << c.name; }


const KilledWrite kKilledWrites[] = {
    {"FirstWriteOfAFreshFile", {}, [](nb::PrefStore& s) { s.setInt("Score", 41); }, {{"Score", 41}}},
    {"Overwrite", {{"Score", 1}}, [](nb::PrefStore& s) { s.setInt("Score", 2); }, {{"Score", 2}}},
    {"DeleteKey",
     {{"Score", 5}, {"Counter", 2}},
     [](nb::PrefStore& s) { s.deleteKey("Counter"); },
     {{"Score", 5}}},
    {"DeleteAll", {{"Score", 5}, {"highscore", 9}}, [](nb::PrefStore& s) { s.deleteAll(); }, {}},
    {"ManyWrites",
     {},
     [](nb::PrefStore& s) {
         for (int i = 1; i <= 1500; ++i) s.setInt("Score", i);  // runs through a checkpoint
     },
     {{"Score", 1500}}},
};

class KilledAfterWrite : public testing::TestWithParam<KilledWrite> {};

TEST_P(KilledAfterWrite, ReopenFindsTheWrite) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    // With nothing to write the file is not created at all, so in those cases the child's store
    // has to create it too.
    if (!GetParam().before.empty()) {
        SqliteStore store(path);
        for (const auto& [k, v] : GetParam().before) store.setInt(k, v);
    }
    runThenKill([&] {
        // Opened inside the child, after the fork, so the connection and its locks belong to the
        // process that dies.
        SqliteStore store(path);
        GetParam().write(store);
    });
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.values(), GetParam().after);
    RawDb raw(path);
    // The values could be right in a file whose structure is not, so SQLite checks its pages as
    // well.
    EXPECT_EQ(raw.text("PRAGMA quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Writes, KilledAfterWrite, testing::ValuesIn(kKilledWrites),
                         [](const testing::TestParamInfo<KilledWrite>& info) { return std::string(info.param.name); });

TEST(SqliteStore, ProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");  // not there yet: they also race to create it
    constexpr int kProcesses = 4, kKeys = 300;
    // The starting gate. The children wait on the read end, and nothing is ever written: closing
    // the last write end is the signal, which frees them together.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            // Blocks until no process holds the write end, then returns 0. Each child has closed
            // its inherited copy first, or it would keep the gate shut for itself and the others.
            while (::read(gate[0], &c, 1) > 0) {
            }
            // Declared outside the block because the exit status is needed after the store is
            // gone.
            bool quiet = false;
            {
                SqliteStore store(path);
                for (int k = 0; k < kKeys; ++k) {
                    // The last digit of the value is the process: process 2 writes 72 under p2k7.
                    // A value stored under another process's key would show.
                    store.setInt("p" + std::to_string(p) + "k" + std::to_string(k), k * 10 + p);
                    // After each tenth key the one five before it is deleted: k = 9 removes 4, k =
                    // 19 removes 14. So deletes race as well as writes.
                    if (k % 10 == 9) store.deleteKey("p" + std::to_string(p) + "k" + std::to_string(k - 5));
                }
                quiet = store.notices().empty();
            }  // a write that met the others' lock a moment too long goes in here at the latest
            ::_exit(quiet ? 0 : 2);
        }
        pids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // go
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    Values expected;
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            // Leaves out the deleted keys, those ending in 4. That is 270 of 300 for each process
            // and 1080 altogether.
            if (k % 10 != 4) expected["p" + std::to_string(p) + "k" + std::to_string(k)] = k * 10 + p;
        }
    }
    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty());
    EXPECT_EQ(reopened.values(), expected);
    // Several processes may have begun building the file at once, and those that lost the race
    // must have removed their attempts.
    for (const auto& name : nbtest::listDir(dir.path())) {
        EXPECT_EQ(name.find(".init-"), std::string::npos) << "left behind: " << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Where the file lives.

struct PathCase {
    const char* name;
    std::map<std::string, std::string> env;  // "$TMP" stands for a scratch folder
    const char* expected;                    // relative to the scratch folder; nullptr: throws
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }


// An empty or relative XDG_DATA_HOME counts as not set, and HOME takes over: "$TMP/home" leads to
// home/.local/share/numblaze/progress.sqlite3. With no usable HOME either, there is no default
// path and the function throws.
const PathCase kPathCases[] = {
    {"XdgDataHome", {{"XDG_DATA_HOME", "$TMP/data"}, {"HOME", "$TMP/home"}}, "data/numblaze/progress.sqlite3"},
    {"HomeOnly", {{"HOME", "$TMP/home"}}, "home/.local/share/numblaze/progress.sqlite3"},
    {"EmptyXdg", {{"XDG_DATA_HOME", ""}, {"HOME", "$TMP/home"}}, "home/.local/share/numblaze/progress.sqlite3"},
    {"RelativeXdgIgnored", {{"XDG_DATA_HOME", "data"}, {"HOME", "$TMP/home"}},
     "home/.local/share/numblaze/progress.sqlite3"},
    {"NoHome", {}, nullptr},
    {"EmptyHome", {{"HOME", ""}}, nullptr},
    {"HomeIsAFile", {{"HOME", "$TMP/file"}}, nullptr},
};

class DefaultStorePath : public testing::TestWithParam<PathCase> {};

TEST_P(DefaultStorePath, FollowsXdgAndMakesTheFolder) {
    TempDir tmp;
    // A plain file for the case whose HOME is not a folder, so that no folder can be made beneath
    // it.
    writeBytes(tmp.file("file"), "x");
    std::map<std::string, std::string> env;
    // The pair is copied, because the placeholder is replaced in v and the parameter itself must
    // stay unchanged.
    for (auto [k, v] : GetParam().env) {
        if (auto at = v.find("$TMP"); at != std::string::npos) v.replace(at, 4, tmp.path());
        env[k] = v;
    }
    // Stands in for the environment, with nullptr for a name that is not set. The pointer leads
    // into env, so env must not change while it is in use.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    if (!GetParam().expected) {
        try {
            nb::defaultStorePath(lookup);
            ADD_FAILURE() << "expected StorePathError";
        } catch (const nb::StorePathError& e) {
            const std::string what = e.what();
            // The message must help the player: it names the folder when HOME points to something
            // unusable, and the variable itself when HOME is unset or empty. count() comes first
            // because operator[] would add the missing entry.
            if (env.count("HOME") && !env["HOME"].empty()) {
                EXPECT_NE(what.find(env["HOME"]), std::string::npos) << what;
            } else {
                EXPECT_NE(what.find("HOME"), std::string::npos) << what;
            }
        }
        return;
    }
    const std::string path = nb::defaultStorePath(lookup);
    EXPECT_EQ(path, tmp.path() + "/" + GetParam().expected);
    // The scratch folder held nothing but the plain file, so the whole chain of folders was made
    // by the call.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
    SqliteStore store(path);
    EXPECT_TRUE(store.saving());
}

INSTANTIATE_TEST_SUITE_P(Env, DefaultStorePath, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
