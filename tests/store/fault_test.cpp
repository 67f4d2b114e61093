// Disk faults under the real store, its keys and its play history both: through a VFS that fails the Nth open, read, write or sync,
// once or from then on, with N rising until a whole run goes by without a fault. Each run opens
// the store (a fresh file, or one holding progress), plays a game's worth of writes, and closes;
// a third kind arms the fault only after a thousand writes, so it also meets the WAL checkpoint
// (which runs on the store's own thread). The store must never crash, must say once that
// progress is not being saved and serve from memory meanwhile, must say once that it is saved
// again when a later write goes through, must never take an I/O error for damage, and the file
// must still hold the last committed state (or one being written when the fault hit).
//
// Environment:
//   NB_FAULT_STEPS  writes played after the fault is armed in each run (default 40; more steps
//                   mean more runs, each longer: 200 takes some minutes; run the binary directly)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/sqlite_store.h"
#include "tests/store/crash_play.h"
#include "tests/store/fault_vfs.h"
#include "tests/store/store_test_util.h"

namespace {

using nb::SqliteStore;
using nb::StoreNotice;
using nbtest::FaultOp;
using nbtest::FaultVfs;
using nbtest::PlayState;
using nbtest::PlayValues;

long steps() {
    const char* v = std::getenv("NB_FAULT_STEPS");
    long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? n : 40;
}

enum class Start {
    NewFile,    // no file yet
    SavedFile,  // the file holds progress
    MidGame,    // the fault is armed after kWarmUp writes, just before a checkpoint
};
constexpr long kWarmUp = 990;

const char* startName(Start s) {
    switch (s) {
        case Start::NewFile: return "NewFile";
        case Start::SavedFile: return "SavedFile";
        case Start::MidGame: return "MidGame";
    }
    return "?";
}

struct FaultCase {
    FaultOp op;
    bool forever;
    Start start;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << nbtest::faultOpName(c.op) << (c.forever ? " for good, " : " once, ") << startName(c.start);
}

long totalFaults = 0;

// The figure for the whole suite, however it was filtered.
class PrintTotal : public testing::Environment {
public:
    void TearDown() override { std::printf("disk faults: %ld injected in all\n", totalFaults); }
};
const auto* const kPrintTotal = testing::AddGlobalTestEnvironment(new PrintTotal);

const PlayValues kSavedValues = {{"Score", 12}, {"highscore", 30}, {"Counter", 1}, {"Levels", 4}};

// The saved file's history: a run in the middle of its questions.
nb::PlayRecord savedRun() {
    nb::PlayRecord r;
    r.id = "saved";
    r.mode = "Add";
    r.startedAt = "2026-12-23 20:00:00";
    r.add(nb::Outcome::Right, 1200);
    r.add(nb::Outcome::Wrong, 2300);
    r.score = 1;
    return r;
}

// One run with the Nth call failing; returns the number of faults injected (0: the run got
// through without reaching call N).
long runWithFault(const FaultCase& c, long nth) {
    SCOPED_TRACE("fault at call " + std::to_string(nth));
    nbtest::TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    PlayState committed;  // the last state known to be in the file
    if (c.start == Start::SavedFile) {
        SqliteStore seed(path);
        for (const auto& [k, v] : kSavedValues) seed.setInt(k, v);
        seed.keep(savedRun());
        committed = nbtest::stateOf(seed);
    }
    // What the file may hold at the end: the last committed state, or one that a failed write
    // was carrying (a commit can fail after its bytes reached the log), or everything when a
    // later try went through.
    std::vector<PlayState> mayHold = {committed};

    auto& vfs = FaultVfs::instance();
    vfs.disarm();
    if (c.start != Start::MidGame) vfs.arm(c.op, nth, c.forever);
    long faultsHere = 0;  // on the game's thread, before the store closed
    {
        nb::SqliteStoreOptions options;
        options.vfs = FaultVfs::kName;
        options.retryMs = 0;  // a failed write is tried again with the next one
        std::vector<StoreNotice> heard;
        options.onNotice = [&](const StoreNotice& n) { heard.push_back(n); };
        SqliteStore store(path, options);
        if (c.start == Start::MidGame) {
            for (long i = 0; i < kWarmUp; ++i) nbtest::applyStep(store, nbtest::nextStep(nbtest::stateOf(store)));
            EXPECT_TRUE(store.saving());
            committed = nbtest::stateOf(store);
            mayHold = {committed};
            vfs.arm(c.op, nth, c.forever);
        }

        // Opening either worked and shows the saved progress, or could not read it at all.
        PlayState model = nbtest::stateOf(store);
        if (store.saving()) {
            EXPECT_EQ(model, committed);
        } else {
            EXPECT_TRUE(model == committed || model == PlayState{}) << nbtest::describe(model);
        }
        for (long i = 0; i < steps(); ++i) {
            const auto step = nbtest::nextStep(model);
            nbtest::applyStep(store, step);
            nbtest::applyStep(model, step);
            if (store.saving()) {
                mayHold = {model};
            } else if (store.hasFile()) {
                mayHold.push_back(model);  // it tried, and failed
            }
            EXPECT_EQ(nbtest::stateOf(store), model) << "the game is served from memory";
            if (nbtest::stateOf(store) != model) break;
        }
        faultsHere = vfs.injectedHere();
        if (store.hasFile()) mayHold.push_back(model);  // the last try, at close

        // Said once each way: not saving, then saving again, never an I/O error taken for damage.
        for (std::size_t i = 0; i < store.notices().size(); ++i) {
            const StoreNotice& n = store.notices()[i];
            EXPECT_EQ(n.kind, i % 2 == 0 ? StoreNotice::Kind::NotSaving : StoreNotice::Kind::SavingAgain)
                << "notice " << i << ": " << n.text;
            EXPECT_NE(n.text.find("\"" + path + "\""), std::string::npos) << n.text;
        }
        EXPECT_EQ(heard.size(), store.notices().size());
        if (faultsHere > 0) {
            EXPECT_FALSE(store.notices().empty()) << "a fault went unnoticed";
            if (c.forever) {
                EXPECT_EQ(store.notices().size(), 1u) << "told exactly once, and never that it saves again";
            } else {
                EXPECT_LE(store.notices().size(), 2u) << "one fault, told once each way";
            }
        } else {
            // No fault, or only in a checkpoint on the store's own thread: every commit is in the
            // log, and the next checkpoint copies it. Nothing for the player to hear.
            EXPECT_TRUE(store.saving());
            EXPECT_TRUE(store.notices().empty()) << store.notices()[0].text;
        }
    }  // closing may meet the fault too
    const long injected = vfs.injected();
    vfs.disarm();

    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty()) << reopened.notices()[0].text;
    EXPECT_TRUE(reopened.saving());
    const PlayState onDisk = nbtest::stateOf(reopened);
    const bool expected = std::find(mayHold.begin(), mayHold.end(), onDisk) != mayHold.end();
    EXPECT_TRUE(expected) << "on disk " << nbtest::describe(onDisk) << "\n  committed "
                          << nbtest::describe(committed) << " (or one of " << mayHold.size() - 1 << " later states)";
    nbtest::RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.text("PRAGMA quick_check"), "ok");
    return injected;
}

class DiskFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DiskFault, StoreCarriesOnAndTheFileKeepsWhatWasCommitted) {
    long faults = 0, runs = 0;
    for (long nth = 1;; ++nth) {
        const long injected = runWithFault(GetParam(), nth);
        ++runs;
        if (HasFatalFailure() || (HasFailure() && runs > 3)) break;  // one failing N says enough
        if (injected == 0) break;
        faults += injected;
    }
    EXPECT_GT(faults, 0) << "no call of this kind was ever made";
    std::printf("disk faults (%s %s, %s): %ld injected over %ld runs\n", nbtest::faultOpName(GetParam().op),
                GetParam().forever ? "for good" : "once", startName(GetParam().start), faults, runs);
    totalFaults += faults;
    RecordProperty("faults", static_cast<int>(faults));
}

std::vector<FaultCase> allCases() {
    std::vector<FaultCase> cases;
    for (FaultOp op : {FaultOp::Open, FaultOp::Read, FaultOp::Write, FaultOp::Sync}) {
        for (bool forever : {false, true}) {
            for (Start start : {Start::NewFile, Start::SavedFile, Start::MidGame}) {
                // Opening and reading are over long before the warm-up ends.
                if (start == Start::MidGame && (op == FaultOp::Open || op == FaultOp::Read)) continue;
                cases.push_back({op, forever, start});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFault, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             const auto& c = info.param;
                             std::string name = nbtest::faultOpName(c.op);
                             name[0] = static_cast<char>(name[0] - 'a' + 'A');
                             return name + (c.forever ? "ForGood" : "Once") + startName(c.start);
                         });

}  // namespace
