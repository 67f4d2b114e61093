// Kills a player of the real store with SIGKILL at random moments and checks the file after
// each kill: it opens without complaint, passes PRAGMA quick_check, and holds the state after
// the last acknowledged write or after the one in flight, never an older one, never garbage:
// its keys and its play history both (the player keeps play records between its key writes).
//
// Environment:
//   NB_CRASH_KILLS  number of kills (default 1000, about 20 s here, 25 s under the sanitizers);
//                   e.g. NB_CRASH_KILLS=100000 for a long run (about 30 min). ctest stops a test
//                   after 300 s, so run long ones directly: build/default/tests/store/nb_store_crash_tests
//   NB_CRASH_SEED   seed for the kill moments (default: from the clock; printed either way)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "store/sqlite_store.h"
#include "tests/store/crash_play.h"
#include "tests/store/store_test_util.h"

extern char** environ;

namespace {

using nbtest::PlayState;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == '\0' && n > 0) ? n : fallback;
}

struct Player {
    pid_t pid = -1;
    int acks = -1;  // read end of the player's stdout
};

Player spawnPlayer(const std::string& path) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string exe = NB_CRASH_PLAYER;
    char* argv[] = {exe.data(), const_cast<char*>(path.c_str()), nullptr};
    Player p;
    if (::posix_spawn(&p.pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    p.acks = fds[0];
    return p;
}

// Reads acknowledgements until `want` have arrived (or the player is gone); returns the count.
long readAcks(int fd, long want) {
    long got = 0;
    char buf[4096];
    while (got < want) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got += n;
    }
    return got;
}

TEST(CrashTest, KilledPlayerNeverLosesAnAcknowledgedWrite) {
    const long kills = envNumber("NB_CRASH_KILLS", 1000);
    const long seed = envNumber("NB_CRASH_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff));
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    nbtest::TempDir dir;
    const std::string path = dir.file("progress.sqlite3");

    PlayState start;  // what the file held when the current player started
    long acknowledged = 0, duringStartup = 0, inFlightSeen = 0;
    for (long round = 0; round < kills; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(round + 1));
        Player p = spawnPlayer(path);
        ASSERT_GT(p.pid, 0) << "cannot start " << NB_CRASH_PLAYER;

        // Half the kills land right after some acknowledged write, the others at a random time
        // from the start, which takes in exec, open and the first creation of the file.
        long acks = 0;
        if (rng() % 2) {
            acks = readAcks(p.acks, static_cast<long>(rng() % 400));
            for (unsigned spin = rng() % 2000; spin > 0; --spin) asm volatile("");
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 12000));
        }
        ::kill(p.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(p.pid, &status, 0), p.pid);
        acks += readAcks(p.acks, 1L << 40);  // what it said before it died
        ::close(p.acks);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the player stopped by itself, status " << status << " (its message is above)";
        if (acks == 0) ++duringStartup;
        acknowledged += acks;

        PlayState last = start;
        for (long i = 0; i < acks; ++i) nbtest::applyStep(last, nbtest::nextStep(last));
        PlayState next = last;
        nbtest::applyStep(next, nbtest::nextStep(next));

        if (nbtest::fileExists(path)) {  // a kill before the first creation leaves none
            nbtest::RawDb raw(path, SQLITE_OPEN_READONLY);
            ASSERT_EQ(raw.text("PRAGMA quick_check"), "ok");
        }
        nb::SqliteStore store(path);
        ASSERT_TRUE(store.notices().empty()) << store.notices()[0].text;
        ASSERT_TRUE(store.saving());
        const PlayState found = nbtest::stateOf(store);
        ASSERT_TRUE(found == last || found == next)
            << "after " << acks << " acknowledged writes the file holds " << nbtest::describe(found)
            << "\n  last acknowledged: " << nbtest::describe(last) << "\n  in flight:         " << nbtest::describe(next);
        if (found == next && found != last) ++inFlightSeen;
        start = found;
    }
    for (const auto& name : nbtest::listDir(dir.path())) {
        EXPECT_TRUE(name == "progress.sqlite3" || name == "progress.sqlite3-wal" || name == "progress.sqlite3-shm")
            << "left behind: " << name;
    }
    std::printf("crash test: %ld kills survived (seed %ld): %ld writes acknowledged, %ld kills before the first "
                "acknowledgement, %ld in-flight writes found committed, %zu play records in the last file\n",
                kills, seed, acknowledged, duringStartup, inFlightSeen, start.plays.size());
    RecordProperty("kills", static_cast<int>(kills));
}

}  // namespace
