// Two copies of the game on one progress file: each takes in what the other saved before it
// reads, and a write made from what a copy saw before the other's newer write is settled
// against that write (a best score keeps the higher; any other key keeps the newer value; a
// reset always goes in). Then two real processes of the real game race over one file, many
// times, now and then beside a third program that keeps taking the lock, and no best that either
// showed is ever lost, even by a game that quits while its newest best still waits for the lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "store/sqlite_store.h"
#include "tests/store/store_test_util.h"

extern char** environ;

namespace {

using nb::SqliteStore;
using nbtest::TempDir;
using Values = std::map<std::string, std::int32_t, std::less<>>;

// The test's own bests (the game's are its mode table's best-score keys).
bool isBest(std::string_view key) { return key.rfind("highscore", 0) == 0; }

nb::SqliteStoreOptions sharing() {
    nb::SqliteStoreOptions o;
    o.keepsHigher = isBest;
    return o;
}

void makeStoreWith(const std::string& path, const Values& values) {
    SqliteStore store(path);
    for (const auto& [k, v] : values) store.setInt(k, v);
}

// Longer than the store's pause between two looks at the file.
void afterALook() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

TEST(TwoCopies, EachReadsWhatTheOtherSaved) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    SqliteStore a(path, sharing()), b(path, sharing());
    a.setInt("highscore", 12);
    a.setInt("Levels", 3);
    afterALook();
    EXPECT_EQ(b.getInt("highscore"), 12);
    EXPECT_EQ(b.getInt("Levels", 1), 3);
    b.deleteKey("Levels");
    afterALook();
    EXPECT_FALSE(a.hasKey("Levels"));
    b.deleteAll();
    afterALook();
    EXPECT_EQ(a.getInt("highscore"), 0);
    // Another program entirely (numblaze-store, a SQLite shell) counts the same.
    nbtest::RawDb(path).exec("INSERT INTO prefs VALUES('highscore2', 37)");
    afterALook();
    EXPECT_EQ(a.getInt("highscore2"), 37);
    EXPECT_TRUE(a.notices().empty() && b.notices().empty());
}

struct Race {
    const char* name;
    Values start;
    // `b` opened with `a`, and writes without having read since: its writes are stale wherever
    // `a` wrote the same key.
    std::function<void(nb::PrefStore& a, nb::PrefStore& b)> play;
    Values after;  // in the file, and in both copies' memory
};
void PrintTo(const Race& r, std::ostream* os) { *os << r.name; }

const Race kRaces[] = {
    {"LowerBestFromStaleMemoryKeepsTheHigher", {{"highscore", 10}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("highscore", 12);
         b.setInt("highscore", 11);
     },
     {{"highscore", 12}}},
    {"HigherBestFromStaleMemoryGoesIn", {{"highscore", 10}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("highscore", 11);
         b.setInt("highscore", 14);
     },
     {{"highscore", 14}}},
    {"OtherKeysKeepTheNewerValue", {{"Levels", 4}, {"Counter", 1}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("Levels", 5);
         a.setInt("Counter", 2);
         b.setInt("Levels", 7);
     },
     {{"Counter", 2}, {"Levels", 5}}},
    {"AStaleDeleteLosesToTheNewerValue", {{"Counter", 1}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("Counter", 2);
         b.deleteKey("Counter");
     },
     {{"Counter", 2}}},
    {"AfterOneStaleWriteTheCopyIsUpToDate", {{"Levels", 4}, {"Counter", 1}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("Levels", 5);
         a.setInt("Counter", 2);
         b.setInt("Levels", 7);     // stale: 5 stands, and b takes in Counter 2 with it
         b.deleteKey("Counter");    // made from what b now sees: goes in
         b.setInt("Levels", 6);     // likewise
     },
     {{"Levels", 6}}},
    {"AFreshWriteGoesInEvenLower", {{"highscore", 10}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("highscore", 12);
         afterALook();
         EXPECT_EQ(b.getInt("highscore"), 12);
         b.setInt("highscore", 0);  // what the game's ScoreSet does, on purpose
     },
     {{"highscore", 0}}},
    {"AResetAlwaysGoesIn", {{"highscore", 10}, {"Score", 3}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("highscore", 12);
         b.deleteAll();
         b.setInt("Levels", 1);
     },
     {{"Levels", 1}}},
    {"AKeyTheOtherDeletedStaysDeleted", {{"highscore", 10}, {"Score", 3}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.deleteAll();
         b.setInt("highscore", 11);
     },
     {}},
    {"DifferentKeysAreBothKept", {},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("highscore1", 7);
         b.setInt("highscore", 3);
         b.setInt("tutorial", 1);
     },
     {{"highscore", 3}, {"highscore1", 7}, {"tutorial", 1}}},
    {"TheSameValueIsNoConflict", {{"tutorial", 0}},
     [](nb::PrefStore& a, nb::PrefStore& b) {
         a.setInt("tutorial", 1);
         b.setInt("tutorial", 1);
         b.setInt("Score", 1);
     },
     {{"Score", 1}, {"tutorial", 1}}},
};

class StaleWrite : public testing::TestWithParam<Race> {};

TEST_P(StaleWrite, IsSettledAgainstTheNewerOne) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStoreWith(path, GetParam().start);
    {
        SqliteStore a(path, sharing()), b(path, sharing());
        GetParam().play(a, b);
        EXPECT_EQ(b.values(), GetParam().after) << "the stale copy's memory took the settled values";
        afterALook();
        a.getInt("Score");
        EXPECT_EQ(a.values(), GetParam().after);
        EXPECT_TRUE(a.saving() && b.saving());
        EXPECT_TRUE(a.notices().empty() && b.notices().empty());
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.values(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Races, StaleWrite, testing::ValuesIn(kRaces),
                         [](const testing::TestParamInfo<Race>& info) { return std::string(info.param.name); });

// A write kept for later (the file was locked) that meets a newer best is settled the same way
// when it finally goes in: the best this copy showed meanwhile is not lost.
TEST(TwoCopies, AKeptBestMeetsTheOthersNewerOne) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStoreWith(path, {{"highscore", 10}});
    nb::SqliteStoreOptions options = sharing();
    options.lockNoticeMs = 60000;
    SqliteStore a(path, options), b(path, sharing());
    {
        nbtest::RawDb lock(path);
        lock.exec("BEGIN IMMEDIATE");
        a.setInt("highscore", 15);  // kept: the file is locked
        EXPECT_FALSE(a.saving());
        lock.exec("ROLLBACK");
    }
    b.setInt("highscore", 12);  // b never saw 15: it was never in the file
    a.setInt("Score", 1);       // a's next write takes its kept best along
    EXPECT_TRUE(a.saving());
    EXPECT_EQ(a.getInt("highscore"), 15);
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("highscore"), 15);
}

// How a race ends: a game quits while its newest best is still kept for a lock, after the other
// copy (which never saw it) saved a lower one. Closing the store is its last try, and the best
// it showed goes in, settled as any kept write.
TEST(TwoCopies, ABestStillKeptWhenAGameQuitsIsWrittenByItsClose) {
    TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    makeStoreWith(path, {{"highscore", 10}});
    SqliteStore b(path, sharing());
    {
        SqliteStore a(path, sharing());
        nbtest::RawDb lock(path);
        lock.exec("BEGIN IMMEDIATE");
        a.setInt("highscore", 15);
        EXPECT_FALSE(a.saving()) << "kept: the file is locked";
        EXPECT_EQ(a.getInt("highscore"), 15) << "and shown meanwhile";
        lock.exec("ROLLBACK");
        b.setInt("highscore", 12);
        EXPECT_TRUE(b.saving());
    }  // a quits without another read or write
    afterALook();
    EXPECT_EQ(b.getInt("highscore"), 15);
    EXPECT_TRUE(b.notices().empty());
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.getInt("highscore"), 15);
}

// ---------------------------------------------------------------------------------------------
// Two real processes of the real game.

struct Player {
    pid_t pid = -1;
    int out = -1;
};

Player spawnPlayer(const std::string& path, std::uint32_t seed, long answers) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string exe = NB_RACE_PLAYER, s = std::to_string(seed), n = std::to_string(answers);
    char* argv[] = {exe.data(), const_cast<char*>(path.c_str()), s.data(), n.data(), nullptr};
    Player p;
    if (::posix_spawn(&p.pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    p.out = fds[0];
    return p;
}

// What a player said once its store was closed (see race_player.cpp).
struct Played {
    std::string failure;  // how it ended, when not as it should
    int shown = 0;        // the highest best it showed
    long keptFrames = 0;  // frames that ended with a change kept in memory for a lock
    bool unsavedAtEnd = false;
};

Played finish(Player& p) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(p.out, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(p.out);
    Played r;
    int status = 0;
    if (::waitpid(p.pid, &status, 0) != p.pid) {
        r.failure = "lost track of it";
    } else if (!WIFEXITED(status)) {
        r.failure = "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        r.failure = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    int unsaved = 0;
    if (r.failure.empty() &&
        std::sscanf(text.c_str(), "shown %d kept %ld unsaved %d", &r.shown, &r.keptFrames, &unsaved) != 3) {
        r.failure = "said \"" + text + "\"";
    }
    r.unsavedAtEnd = unsaved != 0;
    return r;
}

// Another program on the file (numblaze-store, a SQLite shell, or one copy's commit stalled on a
// busy machine) that takes the write lock for longer than a game waits for it, again and again:
// the games' writes are kept in memory meanwhile, meet each other's newer bests when they go in,
// and a game may quit with changes still kept, for its close to write.
class LockBursts {
public:
    LockBursts(const std::string& path, std::uint32_t seed) : db_(path, SQLITE_OPEN_READWRITE), rng_(seed) {
        thread_ = std::thread([this] { run(); });
    }
    ~LockBursts() { stop(); }
    LockBursts(const LockBursts&) = delete;
    LockBursts& operator=(const LockBursts&) = delete;
    // Ends the bursts (the lock is free after); how many there were.
    long stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return bursts_;
    }

private:
    void run() {
        while (!stop_) {
            if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++bursts_;
                std::this_thread::sleep_for(std::chrono::milliseconds(12 + rng_() % 12));
                sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rng_() % 8000));
        }
    }
    nbtest::RawDb db_;
    std::mt19937 rng_;
    std::atomic<bool> stop_{false};
    long bursts_ = 0;
    std::thread thread_;
};

// The draws of one run come from this seed: NB_RACE_SEED=N draws the same answers, pauses and
// lock bursts again (how the two processes interleave is the machine's own).
std::uint32_t raceSeed() {
    if (const char* v = std::getenv("NB_RACE_SEED"); v && *v) return static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
    return std::random_device{}();
}

// NB_RACE_ROUNDS=N races longer, on demand.
int raceRounds() {
    const char* v = std::getenv("NB_RACE_ROUNDS");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? static_cast<int>(std::min(n, 100000L)) : 30;
}

TEST(TwoGames, NeverLoseABestEitherShowed) {
    TempDir dir;
    const int kRounds = raceRounds();
    const std::uint32_t seed = raceSeed();
    std::printf("two games: seed %u (NB_RACE_SEED=%u draws the same again)\n", seed, seed);
    std::mt19937 rng(seed);
    int rounds = 0, bestOfAll = 0, lockRounds = 0, endedUnsaved = 0;
    long keptInLockRounds = 0, bursts = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        // A fresh file each round, so that both games raise the best at once from the start. In
        // every third round another program takes the lock in bursts; its file is made first,
        // empty; in the others the two games also race to create it.
        const std::string path = dir.file("round" + std::to_string(round) + ".sqlite3");
        const bool withLocks = round % 3 == 2;
        std::optional<LockBursts> locks;
        if (withLocks) {
            makeStoreWith(path, {});
            locks.emplace(path, seed + round);
        }
        const long answersA = 20 + rng() % 40, answersB = 20 + rng() % 40;
        Player a = spawnPlayer(path, seed + 2 * round, answersA);
        Player b = spawnPlayer(path, seed + 2 * round + 1, answersB);
        ASSERT_GT(a.pid, 0);
        ASSERT_GT(b.pid, 0);
        const Played playedA = finish(a), playedB = finish(b);
        if (locks) {
            bursts += locks->stop();
            ++lockRounds;
            keptInLockRounds += playedA.keptFrames + playedB.keptFrames;
        }
        ASSERT_EQ(playedA.failure, "") << "player a failed (its message is above)";
        ASSERT_EQ(playedB.failure, "") << "player b failed (its message is above)";
        endedUnsaved += playedA.unsavedAtEnd + playedB.unsavedAtEnd;
        SqliteStore store(path);
        // The history the two wrote between their keys is whole: every row one the game writes.
        EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;
        EXPECT_FALSE(store.records().empty()) << "the runs went into the history";
        const int kept = store.getInt("highscore");
        EXPECT_GE(kept, playedA.shown) << "a best that game a showed was lost"
                                       << (playedA.unsavedAtEnd ? " (it quit with changes kept for a lock)" : "");
        EXPECT_GE(kept, playedB.shown) << "a best that game b showed was lost"
                                       << (playedB.unsavedAtEnd ? " (it quit with changes kept for a lock)" : "");
        bestOfAll = std::max(bestOfAll, kept);
        ++rounds;
    }
    EXPECT_GT(bestOfAll, 0) << "nobody scored";
    EXPECT_GT(keptInLockRounds, 0) << "the lock bursts never made a game keep a write: those rounds tested nothing";
    std::printf("two games: %d rounds, highest best kept %d; %d rounds beside %ld lock bursts: %ld frames with a "
                "write kept; %d games quit with one still kept\n",
                rounds, bestOfAll, lockRounds, bursts, keptInLockRounds, endedUnsaved);
}

}  // namespace
