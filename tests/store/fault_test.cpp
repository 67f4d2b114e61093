// Disk faults under the real store: through a VFS that fails the Nth open, read, write or sync,
// once or from then on, with N rising until a whole run goes by without a fault. Each run opens
// the store (a fresh file, or one holding progress), plays a game's worth of writes, and closes;
// a third kind arms the fault only after a thousand writes, so it also meets the WAL checkpoint.
// The store must never crash, must say once that progress is not being saved and then serve
// from memory, must never take an I/O error for damage, and the file must still hold the last
// committed state (or the one being written when the fault hit).
//
// Environment:
//   NB_FAULT_STEPS  writes played after the fault is armed in each run (default 40; more steps
//                   mean more runs, each longer: 200 takes some minutes; run the binary directly)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/sqlite_store.h"
#include "tests/store/crash_play.h"
#include "tests/store/fault_vfs.h"
#include "tests/store/store_test_util.h"

namespace {

using nb::SqliteStore;
using nb::StoreNotice;
using nbtest::FaultOp;
using nbtest::FaultVfs;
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

const PlayValues kSaved = {{"Score", 12}, {"highscore", 30}, {"Counter", 1}, {"Levels", 4}};

// One run with the Nth call failing; returns the number of faults injected (0: the run got
// through without reaching call N).
long runWithFault(const FaultCase& c, long nth) {
    SCOPED_TRACE("fault at call " + std::to_string(nth));
    nbtest::TempDir dir;
    const std::string path = dir.file("progress.sqlite3");
    PlayValues committed;  // what the file must hold
    if (c.start == Start::SavedFile) {
        SqliteStore seed(path);
        for (const auto& [k, v] : kSaved) seed.setInt(k, v);
        committed = kSaved;
    }
    PlayValues inFlight = committed;  // what it may hold instead: the write that failed

    auto& vfs = FaultVfs::instance();
    vfs.disarm();
    if (c.start != Start::MidGame) vfs.arm(c.op, nth, c.forever);
    long beforeClose = 0;
    {
        nb::SqliteStoreOptions options;
        options.vfs = FaultVfs::kName;
        int heard = 0;
        options.onNotice = [&](const StoreNotice&) { ++heard; };
        SqliteStore store(path, options);
        if (c.start == Start::MidGame) {
            for (long i = 0; i < kWarmUp; ++i) nbtest::applyStep(store, nbtest::nextStep(store.values()));
            EXPECT_TRUE(store.saving());
            committed = inFlight = store.values();
            vfs.arm(c.op, nth, c.forever);
        }

        // Opening either worked and shows the saved progress, or could not read it at all.
        PlayValues model = store.values();
        if (store.saving()) {
            EXPECT_EQ(model, committed);
        } else {
            EXPECT_TRUE(model == committed || model.empty()) << nbtest::describe(model);
        }
        for (long i = 0; i < steps(); ++i) {
            const bool wasSaving = store.saving();
            const auto step = nbtest::nextStep(model);
            nbtest::applyStep(store, step);
            nbtest::applyStep(model, step);
            if (store.saving()) {
                committed = inFlight = model;
            } else if (wasSaving) {
                inFlight = model;
            }
            EXPECT_EQ(store.values(), model) << "the game is served from memory";
            if (store.values() != model) break;
        }
        beforeClose = vfs.injected();
        for (const auto& n : store.notices()) {
            EXPECT_EQ(n.kind, StoreNotice::Kind::NotSaving) << "an I/O error is not damage: " << n.text;
            EXPECT_NE(n.text.find("\"" + path + "\""), std::string::npos) << n.text;
        }
        EXPECT_EQ(heard, static_cast<int>(store.notices().size()));
        if (beforeClose > 0) {
            EXPECT_FALSE(store.saving()) << "a fault went unnoticed";
            EXPECT_EQ(store.notices().size(), 1u) << "told exactly once";
        } else {
            EXPECT_TRUE(store.saving());
            EXPECT_TRUE(store.notices().empty());
        }
    }  // closing may meet the fault too
    const long injected = vfs.injected();
    vfs.disarm();

    SqliteStore reopened(path);
    EXPECT_TRUE(reopened.notices().empty()) << reopened.notices()[0].text;
    EXPECT_TRUE(reopened.saving());
    EXPECT_TRUE(reopened.values() == committed || reopened.values() == inFlight)
        << "on disk " << nbtest::describe(reopened.values()) << "\n  committed " << nbtest::describe(committed)
        << "\n  in flight " << nbtest::describe(inFlight);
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
