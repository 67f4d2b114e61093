// The browser's play history: its record round-trips every field, anything the game could not
// have written is damage that is kept aside (never the progress with it), the record stays
// within its bounds by folding the oldest finished plays into the summary, a full storage keeps
// the history in memory until a write goes through, and two tabs never drop each other's plays.
#include "backends/web/history_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nb::web {
namespace {

class FakeArea final : public StorageArea {
public:
    bool usable() override { return true; }
    std::optional<std::string> read(std::string_view key) override {
        auto it = items.find(std::string(key));
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool write(std::string_view key, std::string_view value) override {
        if (full) return false;
        items[std::string(key)] = std::string(value);
        return true;
    }
    void remove(std::string_view key) override { items.erase(std::string(key)); }
    std::map<std::string, std::string> items;
    bool full = false;
};

// Builds a play from a string of outcome letters. Times start at 400 and grow by 100 per answer,
// so "RW" gives marks RW, times [400,500] and a score of 1, the text that the damage cases search
// for. The id is left unset: the codec tests fill it in by hand, the store tests use the one keep
// returns.
PlayRecord play(std::string started, const char* marks, bool finished = true, PlayKind kind = PlayKind::Run) {
    PlayRecord r;
    r.kind = kind;
    r.mode = "Add";
    r.startedAt = std::move(started);
    for (const char* m = marks; *m; ++m) r.add(Outcome(*m), 400 + 100 * (m - marks));
    r.score = r.count(Outcome::Right);
    r.finished = finished;
    return r;
}

struct HistoryFixture : testing::Test {
    // Stores made here share the fixture's area, clock and notice list, so two of them act like
    // two pages on one storage. The callbacks capture this and read now when called, so a store
    // must not outlive the fixture.
    HistoryStore make(std::size_t maxRecords = HistoryStore::kMaxRecords,
                      std::size_t maxChars = HistoryStore::kMaxChars) {
        return HistoryStore(area, [this] { return now; }, [this](const RecordNotice& n) { notices.push_back(n); },
                            maxRecords, maxChars);
    }
    FakeArea area;
    std::int64_t now = 1734912000123;
    std::vector<RecordNotice> notices;
};

TEST(HistoryCodec, RoundTripsRecordsAndSummary) {
    PlayRecord daily = play("2026-12-24 18:05:09", "RRWT", false, PlayKind::Daily);
    daily.id = "d1";
    daily.mode = "Daily \"quoted\" \\ caf\xc3\xa9";
    daily.day = "2026-12-24";
    daily.ranked = true;
    PlayRecord run = play("2026-12-23 08:00:00", "", true);
    run.id = "r1";
    // The lowest int, spelled as a subtraction because 2147483648 does not fit an int. It cannot
    // follow from the empty marks, yet the record decodes as Ok: the decoder does not check the
    // score against the marks.
    run.score = -2147483647 - 1;
    HistorySummary summary;
    summary.fold(play("2026-01-01 10:00:00", "RWRT"));
    summary.dailyDays = {"2026-12-20", "2026-12-21"};
    const std::string text = encodeHistory({run, daily}, summary);
    const DecodedHistory d = decodeHistory(text);
    ASSERT_EQ(d.status, RecordStatus::Ok) << d.detail;
    EXPECT_EQ(d.records, (std::vector<PlayRecord>{run, daily}));
    EXPECT_EQ(d.summary, summary);
}

TEST(HistoryCodec, WhatTheGameCouldNotHaveWrittenIsDamage) {
    PlayRecord r = play("2026-12-24 10:00:00", "RW");
    r.id = "x";
    const std::string good = encodeHistory({r}, {});
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // The edits leave the stored checksum as it was. A score of 2 is a possible value, so just the
    // checksum gives it away, while an unknown mark, a time list shorter than the marks or a
    // negative time is BadValue. A field of the wrong JSON type, such as 1 for finished or the
    // number 7 among the records, counts as BadJson.
    const struct {
        std::string text;
        RecordStatus status;
    } cases[] = {
        {"", RecordStatus::BadJson},
        {"{\"version\":1", RecordStatus::BadJson},
        {"[1,2]", RecordStatus::BadJson},
        {replaced("\"version\":1", "\"version\":2"), RecordStatus::FutureVersion},
        {replaced("\"version\":1", "\"version\":0"), RecordStatus::BadValue},
        {replaced("\"score\":1", "\"score\":2"), RecordStatus::BadChecksum},
        {replaced("\"marks\":\"RW\"", "\"marks\":\"RX\""), RecordStatus::BadValue},
        {replaced("\"times\":[400,500]", "\"times\":[400]"), RecordStatus::BadValue},
        {replaced("\"times\":[400,500]", "\"times\":[400,-5]"), RecordStatus::BadValue},
        {replaced("\"kind\":\"run\"", "\"kind\":\"race\""), RecordStatus::BadValue},
        {replaced("\"finished\":true", "\"finished\":1"), RecordStatus::BadJson},
        {replaced("\"records\":[", "\"records\":[7,"), RecordStatus::BadJson},
    };
    for (const auto& c : cases) {
        const DecodedHistory d = decodeHistory(c.text);
        EXPECT_EQ(d.status, c.status) << c.text << ": " << d.detail;
        EXPECT_TRUE(d.records.empty());
    }
}

using HistoryStoreTest = HistoryFixture;

TEST_F(HistoryStoreTest, KeepsEveryRecordAndANewPageReadsThemBack) {
    area.items["numblaze.progress"] = "left alone";
    HistoryStore s = make();
    s.open();
    // keep returns the id it filed the play under. The copy taken next carries that id, which is
    // why keeping it again replaces the unfinished play and the list does not grow.
    const std::string a = s.keep(play("2026-12-24 10:00:00", "R", false));
    PlayRecord grown = s.records()[0];
    grown.add(Outcome::Wrong, 900);
    grown.finished = true;
    EXPECT_EQ(s.keep(grown), a);
    // Kept last but started an hour earlier, so it takes index 0 and the 10:00 run moves to index
    // 1: the order follows startedAt, not the calls.
    s.keep(play("2026-12-24 09:00:00", "T", true, PlayKind::Practice));
    ASSERT_EQ(s.records().size(), 2u);
    EXPECT_EQ(s.records()[0].kind, PlayKind::Practice) << "oldest first";
    EXPECT_TRUE(s.saving());

    HistoryStore again = make();
    again.open();
    EXPECT_EQ(again.records(), s.records());
    EXPECT_EQ(again.records()[1].marks, "RW");
    EXPECT_TRUE(notices.empty());
    again.eraseAll();
    HistoryStore third = make();
    third.open();
    EXPECT_TRUE(third.records().empty());
    EXPECT_EQ(area.items["numblaze.progress"], "left alone");
}

TEST_F(HistoryStoreTest, PastItsBoundsTheOldestFinishedPlaysFoldIntoTheSummary) {
    HistoryStore s = make(10);
    s.open();
    // An unfinished play is passed over when folding, so a later keep with its id still has a
    // record to replace. It stays in front as the oldest of the 15.
    const std::string open = s.keep(play("2026-01-01 00:00:00", "RR", false));  // oldest, still under way
    // Even i gives a T and odd i an RW, on 10 to 23 February. With the open play that makes 15
    // against a bound of 10, so at least 5 must fold.
    for (int i = 0; i < 14; ++i) s.keep(play("2026-02-" + std::to_string(10 + i) + " 12:00:00", i % 2 ? "RW" : "T"));
    const std::vector<PlayRecord> kept = s.records();
    ASSERT_LE(kept.size(), 10u);
    EXPECT_EQ(kept.front().id, open);
    const HistorySummary sum = s.summary();
    ASSERT_EQ(sum.folded.count("run Add"), 1u);
    const FoldedPlays& f = sum.folded.at("run Add");
    EXPECT_EQ(std::size_t(f.plays) + kept.size(), 15u) << "every play is either kept or folded";
    // The folded ones are the oldest finished: 10 to 15 February, each first a T then an RW.
    EXPECT_EQ(kept[1].startedAt.substr(0, 10), "2026-02-" + std::to_string(10 + f.plays));
    // A T and an RW together hold 3 answers, and an odd play left over is a T with 1. With 5
    // folded that is 5 / 2 * 3 + 5 % 2 = 7, matching T, RW, T, RW, T.
    EXPECT_EQ(f.timeouts + f.right + f.wrong, f.plays / 2 * 3 + f.plays % 2);
    // The summary is stored along with the records, and opening under the same bound must neither
    // fold again nor count a play twice.
    HistoryStore reread = make(10);
    reread.open();
    EXPECT_EQ(reread.summary(), sum);
    EXPECT_EQ(reread.records(), kept);

    // The size bound too: a few long runs fill 4 KB long before ten records.
    FakeArea other;
    // Twelve plays cannot reach the record bound of 100, so a fold here has to come from the 4096
    // characters. Each mark costs its letter plus a time of three or four digits and a comma.
    HistoryStore small(other, [] { return 1; }, {}, 100, 4096);
    for (int i = 0; i < 12; ++i) {
        PlayRecord r = play("2026-03-" + std::to_string(10 + i) + " 12:00:00", "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR");
        small.keep(r);
    }
    EXPECT_LE(other.items["numblaze.history"].size(), 4096u);
    EXPECT_GT(small.summary().folded.at("run Add").plays, 0);
}

TEST_F(HistoryStoreTest, ADamagedHistoryIsKeptAsideAndTheProgressIsNotTouched) {
    // Position 11 is the digit right after {"version": so the second text differs from a good
    // record in its version alone.
    for (const std::string& bad : {std::string("{not json"),
                                  encodeHistory({}, {}).replace(11, 1, "9")}) {  // version 9: a newer game's
        SCOPED_TRACE(bad);
        area.items = {{"numblaze.history", bad}, {"numblaze.progress", "the progress"}};
        notices.clear();
        HistoryStore s = make();
        s.open();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, RecordNotice::Kind::KeptAside);
        EXPECT_NE(notices[0].message.find("Your progress is not affected"), std::string::npos);
        EXPECT_EQ(area.items[s.asideKey()], bad) << "kept whole";
        EXPECT_EQ(area.items["numblaze.progress"], "the progress");
        s.keep(play("2026-12-24 10:00:00", "R"));
        EXPECT_EQ(decodeHistory(area.items["numblaze.history"]).records.size(), 1u);
        ++now;
    }
}

TEST_F(HistoryStoreTest, WithoutRoomForTheCopyTheDamagedHistoryIsNeverOverwritten) {
    area.items["numblaze.history"] = "{damaged";
    area.full = true;
    HistoryStore s = make();
    s.open();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, RecordNotice::Kind::Unreadable);
    // Room comes back, yet keep still does not write: the damaged text is the single copy there
    // is, and a save would replace it. The play lives in memory alone.
    area.full = false;
    s.keep(play("2026-12-24 10:00:00", "R"));
    EXPECT_EQ(area.items["numblaze.history"], "{damaged");
    EXPECT_EQ(s.records().size(), 1u) << "the game still sees it for the session";
}

TEST_F(HistoryStoreTest, AFullStorageKeepsTheHistoryInMemoryUntilAWriteGoesThrough) {
    HistoryStore s = make();
    s.open();
    s.keep(play("2026-12-24 10:00:00", "R"));
    area.full = true;
    // Two writes are refused but one notice goes out: it marks the change from saving to not
    // saving, and SavingAgain marks the change back.
    s.keep(play("2026-12-24 10:01:00", "W"));
    s.keep(play("2026-12-24 10:02:00", "T"));
    EXPECT_FALSE(s.saving());
    EXPECT_EQ(s.records().size(), 3u);
    ASSERT_EQ(notices.size(), 1u) << "said once";
    EXPECT_EQ(notices[0].kind, RecordNotice::Kind::NotSaving);
    area.full = false;
    // A write carries the whole history, so this one also stores the two plays made while the area
    // was full: 1 + 2 + 1 = 4 records.
    s.keep(play("2026-12-24 10:03:00", "R"));
    EXPECT_TRUE(s.saving());
    EXPECT_EQ(notices.back().kind, RecordNotice::Kind::SavingAgain);
    EXPECT_EQ(decodeHistory(area.items["numblaze.history"]).records.size(), 4u);
}

TEST_F(HistoryStoreTest, TwoTabsNeverDropEachOthersPlays) {
    HistoryStore one = make(), two = make();
    one.open();
    two.open();
    const std::string mine = one.keep(play("2026-12-24 10:00:00", "R", false));
    const std::string theirs = two.keep(play("2026-12-24 10:00:05", "W", false));
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(two.records().size(), 2u) << "its write took in the other's";
    one.refresh();
    ASSERT_EQ(one.records().size(), 2u);
    PlayRecord grown = one.records()[0];
    grown.add(Outcome::Right, 300);
    one.keep(grown);
    two.refresh();
    EXPECT_EQ(two.records()[0].marks, "RR");
    two.eraseAll();
    // The other tab's erase arrives through refresh, which drops the plays this store still held
    // in memory and does not write them back.
    one.refresh();
    EXPECT_TRUE(one.records().empty());
    EXPECT_TRUE(decodeHistory(area.items["numblaze.history"]).records.empty());
}

}  // namespace
}  // namespace nb::web
