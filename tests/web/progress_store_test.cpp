/*
 * Runs ProgressStore against a map that stands in for the browser's localStorage and checks what
 * ends up stored, what stays in memory and which notices go out. A test seeds the area, opens a
 * store, changes values and then decodes the stored text again. Stores made by one fixture share
 * its area, clock and notice list, so opening a second one acts as a reload or as another tab.
 * Seeding comes before open(), because that is where a damaged record is noticed and moved aside.
 * The last part runs two stores side by side and settles writes made from a stale view.
 */
#include "backends/web/progress_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nb::web {
namespace {

// localStorage as a map, with the two ways a browser says no.
class FakeArea final : public StorageArea {
public:
    bool usable() override { return usable_; }
    std::optional<std::string> read(std::string_view key) override {
        auto it = items.find(std::string(key));
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool write(std::string_view key, std::string_view value) override {
        // Counts attempts, refused ones included, so an unchanged count proves that the store did
        // not even try to write.
        ++writes;
        if (!usable_ || full) return false;
        items[std::string(key)] = std::string(value);
        return true;
    }
    void remove(std::string_view key) override { items.erase(std::string(key)); }

    std::map<std::string, std::string> items;
    bool usable_ = true;
    bool full = false;
    int writes = 0;
};

struct Fixture : testing::Test {
    ProgressStore make() {
        return ProgressStore(area, [this] { return now; }, [this](const RecordNotice& n) { notices.push_back(n); });
    }
    std::vector<RecordNotice::Kind> kinds() const {
        std::vector<RecordNotice::Kind> k;
        for (auto& n : notices) k.push_back(n.kind);
        return k;
    }
    FakeArea area;
    std::int64_t now = 1734912000123;
    std::vector<RecordNotice> notices;
};

using ProgressStoreTest = Fixture;

TEST_F(ProgressStoreTest, FreshStoreReadsDefaultsAndWritesOneRecord) {
    ProgressStore s = make();
    s.open();
    EXPECT_EQ(s.getInt("Score"), 0);
    // The default passed to getInt is handed back and not stored: the area is still empty
    // afterwards.
    EXPECT_EQ(s.getInt("Levels", 1), 1);
    EXPECT_FALSE(s.hasKey("Score"));
    EXPECT_TRUE(area.items.empty());

    s.setInt("Score", 4);
    s.setInt("highscore", 9);
    ASSERT_EQ(area.items.size(), 1u);
    const DecodedRecord d = decodeRecord(area.items.at(std::string(ProgressStore::kKey)));
    ASSERT_EQ(d.status, RecordStatus::Ok);
    EXPECT_EQ(d.values, (Values{{"Score", 4}, {"highscore", 9}}));
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProgressStoreTest, EveryChangeIsWrittenThroughAndSurvivesAReload) {
    {
        ProgressStore s = make();
        s.open();
        s.setInt("Score", 4);
        s.setInt("Counter", 2);
        s.deleteKey("Counter");
        s.setInt("tutorial", 1);
    }
    ProgressStore again = make();
    again.open();
    EXPECT_EQ(again.values(), (Values{{"Score", 4}, {"tutorial", 1}}));
    again.deleteAll();
    ProgressStore third = make();
    third.open();
    EXPECT_TRUE(third.values().empty());
    EXPECT_EQ(third.openStatus(), RecordStatus::Ok);
}

TEST_F(ProgressStoreTest, UnchangedValuesAndMissingKeysWriteNothing) {
    ProgressStore s = make();
    s.open();
    s.setInt("highscore", 5);
    const int writes = area.writes;
    s.setInt("highscore", 5);  // the controller writes the best score every fixed step
    s.deleteKey("nothing");
    s.save();
    EXPECT_EQ(area.writes, writes);
}

struct DamageCase {
    const char* name;
    std::string stored;
    RecordStatus status;
    const char* says;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure, where
// it would otherwise dump the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecord : public Fixture, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecord, IsKeptUnderASecondKeyAndReported) {
    const std::string key(ProgressStore::kKey);
    area.items[key] = GetParam().stored;
    ProgressStore s = make();
    s.open();
    EXPECT_EQ(s.openStatus(), GetParam().status);
    EXPECT_TRUE(s.values().empty());

    const std::string aside = "numblaze.progress.damaged.1734912000123";
    EXPECT_EQ(s.asideKey(), aside);
    ASSERT_EQ(area.items.count(aside), 1u);
    EXPECT_EQ(area.items.at(aside), GetParam().stored);  // the whole text, unchanged
    EXPECT_EQ(area.items.count(key), 0u);
    ASSERT_EQ(kinds(), std::vector{RecordNotice::Kind::KeptAside});
    EXPECT_EQ(notices[0].asideKey, aside);
    EXPECT_NE(notices[0].message.find(aside), std::string::npos) << notices[0].message;
    EXPECT_NE(notices[0].message.find(GetParam().says), std::string::npos) << notices[0].message;

    // The game goes on with a fresh store, and saves it.
    s.setInt("Score", 1);
    EXPECT_EQ(decodeRecord(area.items.at(key)).values, (Values{{"Score", 1}}));
    EXPECT_EQ(area.items.at(aside), GetParam().stored);
    EXPECT_TRUE(s.saving());
}

const DamageCase kDamage[] = {
    DamageCase{"bad_checksum",
               [] {
                   // Replaces the first 40 in the text. Were that part of the checksum and not the
                   // value, the two would still disagree, so the case holds either way.
                   std::string t = encodeRecord({{"highscore", 40}});
                   t.replace(t.find("40"), 2, "99");
                   return t;
               }(),
               RecordStatus::BadChecksum, "checksum"},
    DamageCase{"bad_json", "{\"version\":1,\"checks", RecordStatus::BadJson, "could not be read"},
    DamageCase{"future_version", "{\"version\":3,\"payload\":{}}", RecordStatus::FutureVersion,
               "newer version"},
    DamageCase{"out_of_range",
               [] {
                   // 4294967296 is 2 to the power 32, which cut down to 32 bits would read as 0.
                   // The checksum is computed over this very payload, so the range check has to
                   // reject it and not the checksum.
                   const std::string p = "{\"Score\":4294967296}";
                   char sum[9];
                   std::snprintf(sum, sizeof sum, "%08x", unsigned(fnv1a(p)));
                   return "{\"version\":1,\"checksum\":\"" + std::string(sum) + "\",\"payload\":" + p + "}";
               }(),
               RecordStatus::BadValue, "Score"}};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRecord, testing::ValuesIn(kDamage),
    [](const testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST_F(ProgressStoreTest, AnEarlierCopyIsNeverOverwritten) {
    // The fixture's clock stands still, so this is the very key the store would pick for its copy.
    // It finds the key taken and falls back to the suffix -2.
    const std::string first = "numblaze.progress.damaged.1734912000123";
    area.items[first] = "the first damaged record";
    area.items[std::string(ProgressStore::kKey)] = "second damage";
    ProgressStore s = make();
    s.open();
    EXPECT_EQ(area.items.at(first), "the first damaged record");
    EXPECT_EQ(s.asideKey(), first + "-2");
    EXPECT_EQ(area.items.at(first + "-2"), "second damage");
}

TEST_F(ProgressStoreTest, NoRoomForACopyLeavesTheRecordUntouched) {
    const std::string key(ProgressStore::kKey);
    area.items[key] = "{broken";
    // A damaged record has to be copied before its key may be used again. With the copy refused,
    // the store reports Unreadable and works from memory for the session.
    area.full = true;
    ProgressStore s = make();
    s.open();
    ASSERT_EQ(kinds(), std::vector{RecordNotice::Kind::Unreadable});
    EXPECT_FALSE(s.saving());
    // Room again later in the session: still nothing is written over the only copy.
    area.full = false;
    s.setInt("Score", 3);
    EXPECT_EQ(s.getInt("Score"), 3);
    EXPECT_EQ(area.items.at(key), "{broken");
    EXPECT_EQ(area.items.size(), 1u);
}

TEST_F(ProgressStoreTest, FullStorageKeepsPlayingFromMemoryAndSaysSoOnce) {
    ProgressStore s = make();
    s.open();
    s.setInt("Score", 1);
    area.full = true;
    s.setInt("Score", 2);
    s.setInt("highscore", 2);
    s.deleteKey("Score");
    EXPECT_FALSE(s.saving());
    EXPECT_FALSE(s.hasKey("Score"));
    EXPECT_EQ(s.getInt("highscore"), 2);
    EXPECT_EQ(kinds(), std::vector{RecordNotice::Kind::NotSaving});
    EXPECT_NE(notices[0].message.find("not being saved"), std::string::npos);
    // The stored record is the last one that went through.
    EXPECT_EQ(decodeRecord(area.items.at(std::string(ProgressStore::kKey))).values, (Values{{"Score", 1}}));

    area.full = false;
    s.setInt("Score", 5);
    EXPECT_TRUE(s.saving());
    EXPECT_EQ(kinds(), (std::vector{RecordNotice::Kind::NotSaving, RecordNotice::Kind::SavingAgain}));
    // What was changed in memory meanwhile is saved too.
    EXPECT_EQ(decodeRecord(area.items.at(std::string(ProgressStore::kKey))).values,
              (Values{{"Score", 5}, {"highscore", 2}}));
}

TEST_F(ProgressStoreTest, StorageTurnedOffIsReportedAtOnce) {
    // With storage turned off the notice comes from open(), before a write has failed, and the
    // failed setInt below does not repeat it.
    area.usable_ = false;
    ProgressStore s = make();
    s.open();
    EXPECT_EQ(kinds(), std::vector{RecordNotice::Kind::NotSaving});
    s.setInt("Score", 2);
    EXPECT_EQ(s.getInt("Score"), 2);
    EXPECT_EQ(kinds(), std::vector{RecordNotice::Kind::NotSaving});
}

// ---------------------------------------------------------------------------------------------
// Two tabs on one origin: one storage, two stores.

struct TwoTabs : Fixture {
    // Unlike make(), this passes a fourth argument that picks the keys on which the higher value
    // wins a conflict between tabs. rfind at position 0 is a prefix test, so highscore1 counts
    // too, while Levels does not.
    ProgressStore tab() {
        return ProgressStore(
            area, [this] { return now; }, [this](const RecordNotice& n) { notices.push_back(n); },
            [](std::string_view key) { return key.rfind("highscore", 0) == 0; });
    }
    Values stored() { return decodeRecord(area.items.at(std::string(ProgressStore::kKey))).values; }
    void seed(const Values& v) { area.items[std::string(ProgressStore::kKey)] = encodeRecord(v); }
};

TEST_F(TwoTabs, AWriteKeepsTheKeysTheOtherTabWrote) {
    ProgressStore a = tab(), b = tab();
    a.open();
    b.open();
    a.setInt("highscore", 12);
    b.setInt("highscore1", 7);  // b never read a's write: before, this dropped it
    // The first tab has not refreshed either, so it must take in highscore1 from storage as it
    // writes; going by its older view would drop that key.
    a.setInt("tutorial", 1);
    EXPECT_EQ(stored(), (Values{{"highscore", 12}, {"highscore1", 7}, {"tutorial", 1}}));
    EXPECT_TRUE(notices.empty());
}

TEST_F(TwoTabs, TheStorageEventBringsInWhatTheOtherSaved) {
    seed({{"highscore", 3}, {"Levels", 2}});
    ProgressStore a = tab(), b = tab();
    a.open();
    b.open();
    a.setInt("highscore", 9);
    // The second tab made no change of its own to Levels, so its refresh removes the key and does
    // not hold on to the old 2.
    a.deleteKey("Levels");
    EXPECT_EQ(b.getInt("highscore"), 3) << "nothing changes before the event";
    b.refresh();
    EXPECT_EQ(b.values(), (Values{{"highscore", 9}}));
    // A change of b's that is not saved yet keeps its value through the event.
    area.full = true;
    // This write is refused, so 4 stays an unsaved change. Score is not one of the highscore keys:
    // it outlasts the stored 1 because it is unsaved, not because it is higher.
    b.setInt("Score", 4);
    area.full = false;
    a.setInt("Score", 1);
    b.refresh();
    EXPECT_EQ(b.getInt("Score"), 4);
}

struct TabRace {
    const char* name;
    Values start;
    std::function<void(ProgressStore& a, ProgressStore& b)> play;  // b writes without the event
    Values after;                                                   // stored, and in b's memory
};
void PrintTo(const TabRace& r, std::ostream* os) { *os << r.name; }

class StaleTabWrite : public TwoTabs, public testing::WithParamInterface<TabRace> {};

// Storage, the second tab's memory right after its write, and the first tab after a refresh must
// all agree. Checking the second tab without a refresh shows that the write itself brings its
// memory in line.
TEST_P(StaleTabWrite, IsSettledAgainstTheNewerOne) {
    seed(GetParam().start);
    ProgressStore a = tab(), b = tab();
    a.open();
    b.open();
    GetParam().play(a, b);
    EXPECT_EQ(stored(), GetParam().after);
    EXPECT_EQ(b.values(), GetParam().after);
    a.refresh();
    EXPECT_EQ(a.values(), GetParam().after);
}

// The cases turn on whether the stored value has changed since the second tab last read it. If it
// has not, the write goes in. If it has, the higher value wins on highscore keys, the stored one
// wins on others, and a deleted key stays deleted. deleteAll goes through regardless.
const TabRace kTabRaces[] = {
    {"LowerBestKeepsTheHigher", {{"highscore", 10}},
     [](ProgressStore& a, ProgressStore& b) {
         a.setInt("highscore", 12);
         // This tab still holds 10, so 11 looks like a new best from where it stands, but storage
         // has reached 12 by now and keeps it.
         b.setInt("highscore", 11);
     },
     {{"highscore", 12}}},
    {"HigherBestGoesIn", {{"highscore", 10}},
     [](ProgressStore& a, ProgressStore& b) {
         a.setInt("highscore", 11);
         b.setInt("highscore", 14);
     },
     {{"highscore", 14}}},
    {"OtherKeysKeepTheNewerValue", {{"Levels", 4}},
     [](ProgressStore& a, ProgressStore& b) {
         a.setInt("Levels", 5);
         // 7 is higher, yet Levels is not settled by size: storage went from 4 to 5 without this
         // tab reading it, so the 5 stays.
         b.setInt("Levels", 7);
     },
     {{"Levels", 5}}},
    {"AFreshWriteGoesInEvenLower", {{"highscore", 10}},
     [](ProgressStore& a, ProgressStore& b) {
         a.setInt("highscore", 12);
         b.refresh();
         // After the refresh this tab knows the 12, so the 0 replaces a value it has seen and the
         // higher-wins rule does not come in.
         b.setInt("highscore", 0);
     },
     {{"highscore", 0}}},
    {"AResetAlwaysGoesIn", {{"highscore", 10}},
     [](ProgressStore& a, ProgressStore& b) {
         a.setInt("highscore", 12);
         b.deleteAll();
     },
     {}},
    {"AKeyTheOtherDeletedStaysDeleted", {{"highscore", 10}},
     [](ProgressStore& a, ProgressStore& b) {
         a.deleteAll();
         // This tab remembers 10 and would raise it to 11, but storage no longer has the key, so
         // the deletion stands.
         b.setInt("highscore", 11);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Races, StaleTabWrite, testing::ValuesIn(kTabRaces),
                         [](const testing::TestParamInfo<TabRace>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace nb::web
