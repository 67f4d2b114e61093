// numblaze-store from outside: get and list only look (a missing file is not made, a damaged
// or odd one is not moved, a named pipe does not hold it up), set works beside a running game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/sqlite_store.h"
#include "tests/desktop/run_program.h"

namespace {

namespace fs = std::filesystem;

using Outcome = nb::testing::ProgramOutcome;
using nb::testing::slurp;

// Fixture that runs the built tool as its own process against a store kept in a fresh directory
// per test. The store goes in the subdirectory "files", and files() lists that level only, so a
// copy moved aside or a helper file left next to the store shows up there, while anything put
// straight into dir_ does not.
class StoreTool : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, the test name keeps the tests of one process
        // apart.
        dir_ = fs::temp_directory_path() / ("nb-store-tool-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a crashed run may have left this directory behind;
        // removing a path that is not there is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "files");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / "files" / name).string(); }
    // Sorted because a directory iterator gives names in no fixed order, and the tests compare the
    // whole list.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "files")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Outcome run(std::vector<std::string> args) {
        return nb::testing::runProgram(NB_STORE_TOOL, std::move(args), nb::testing::currentEnvironment(), dir_);
    }

    fs::path dir_;
};

TEST_F(StoreTool, LookingAtAMissingFileMakesNone) {
    const std::string store = path("progress.sqlite3");
    for (const char* verb : {"get", "list"}) {
        SCOPED_TRACE(verb);
        std::vector<std::string> args = {"--store", store, verb};
        // get needs a key after the verb, list takes none.
        if (std::string(verb) == "get") args.push_back("highscore");
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, std::string(verb) == "get" ? "missing\n" : "");
        EXPECT_NE(r.err.find("no progress file"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
        // The message is evaluated only when the check fails, so front() is never asked of an
        // empty list.
        EXPECT_TRUE(files().empty()) << files().front();
    }
}

TEST_F(StoreTool, LookingAtADamagedFileLeavesItWhereItIs) {
    const std::string store = path("progress.sqlite3");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(store, std::ios::binary) << "these bytes are no store";
    for (const char* verb : {"get", "list"}) {
        SCOPED_TRACE(verb);
        std::vector<std::string> args = {"--store", store, verb};
        if (std::string(verb) == "get") args.push_back("highscore");
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
        EXPECT_EQ(files(), std::vector<std::string>{"progress.sqlite3"}) << "nothing moved aside, nothing added";
        EXPECT_EQ(slurp(store), "these bytes are no store");
    }
}

TEST_F(StoreTool, LookingAtANamedPipeNeitherWaitsNorTouchesIt) {
    const std::string store = path("progress.sqlite3");
    // Fatal on failure, since without the pipe the run below would only test a missing file again.
    ASSERT_EQ(::mkfifo(store.c_str(), 0666), 0);
    const Outcome r = run({"--store", store, "get", "highscore"});  // a read of it would never return
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("named pipe"), std::string::npos) << r.err;
    struct stat st;
    // lstat does not follow links, so a link put in the pipe's place would not pass for it.
    ASSERT_EQ(::lstat(store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(files(), std::vector<std::string>{"progress.sqlite3"});
}

TEST_F(StoreTool, SetBesideARunningGameIsSeenByIt) {
    const std::string store = path("progress.sqlite3");
    // Stays open to the end of the test, so each run of the tool below meets a store that is in
    // use.
    nb::SqliteStore game(store);
    game.setInt("highscore", 12);
    EXPECT_EQ(run({"--store", store, "list"}).out, "highscore 12\n");
    const Outcome set = run({"--store", store, "set", "highscore2", "37"});
    ASSERT_EQ(set.code, 0) << set.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // longer than the game's pause between looks
    EXPECT_EQ(game.getInt("highscore2"), 37);
    game.setInt("Score", 3);
    EXPECT_EQ(run({"--store", store, "get", "Score"}).out, "3\n");
    // Not the order of writing, which was highscore, highscore2, Score: capitals sort before small
    // letters, and a name before its longer forms.
    EXPECT_EQ(run({"--store", store, "list"}).out, "Score 3\nhighscore 12\nhighscore2 37\n");
}

}  // namespace

namespace {

// The history as the game exports it, read from a file a game is using, with nothing written.
TEST_F(StoreTool, PlaysPrintsTheHistoryAsCsv) {
    const std::string store = path("progress.sqlite3");
    nb::SqliteStore game(store);
    nb::PlayRecord r;
    r.id = "p1";
    r.mode = "Add";
    r.startedAt = "2026-12-24 18:05:09";
    // One right answer and one time-out make the row's 2,1,0,1, the marks RT and the times "812
    // 5000". The score of 10 is set by hand and printed as given, not worked out from the answers.
    // The day is never set, hence the empty field after the start time.
    r.add(nb::Outcome::Right, 812);
    r.add(nb::Outcome::TimeOut, 5000);
    r.score = 10;
    r.finished = true;
    game.keep(r);
    const Outcome plays = run({"--store", store, "plays"});
    ASSERT_EQ(plays.code, 0) << plays.err;
    EXPECT_EQ(plays.out,
              "id,kind,mode,started_at,day,ranked,finished,score,questions,right,wrong,timeouts,marks,times_ms\r\n"
              "p1,run,Add,2026-12-24 18:05:09,,no,yes,10,2,1,0,1,RT,812 5000\r\n");
    // A missing file still gives the header line and exit code 0, so a reader of the CSV sees an
    // empty table and no error.
    const Outcome none = run({"--store", path("missing.sqlite3"), "plays"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "id,kind,mode,started_at,day,ranked,finished,score,questions,right,wrong,timeouts,marks,times_ms\r\n");
    EXPECT_FALSE(fs::exists(path("missing.sqlite3"))) << "looking made nothing";
}

}  // namespace
