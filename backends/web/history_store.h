#pragma once
// The browser's play history on the page's storage, beside the progress record and with its
// guarantees: its own versioned record under its own key (a damaged history can never take the
// progress with it), written through after every question, read from memory. A record that
// cannot be read is never dropped: it is copied whole under a second key and the player is
// told, as for progress. When the storage refuses a write the history lives on in memory, is
// said to be not saved, and goes in whole with the next write that succeeds.
//
// Bounded: past kMaxRecords records, or kMaxChars characters of text, the oldest finished
// records are folded into the summary (what the Stats screen needs of them: counts, bests,
// answer-time bins, the days of daily attempts), so the record stays small on any phone.
//
// Two tabs share it: a write reads the record again and lays this tab's changed records over
// it, so a record the other tab kept is never dropped; an erase this tab made goes first.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/web/history_codec.h"
#include "backends/web/progress_store.h"
#include "platform/history.h"

namespace nb::web {

class HistoryStore final : public PlayHistory {
public:
    static constexpr std::string_view kKey = "numblaze.history";
    static constexpr std::string_view kAsidePrefix = "numblaze.history.damaged.";
    static constexpr std::size_t kMaxRecords = 300;
    static constexpr std::size_t kMaxChars = 256 * 1024;

    using Clock = ProgressStore::Clock;
    using Notify = ProgressStore::Notify;
    HistoryStore(StorageArea& area, Clock nowMs, Notify notify, std::size_t maxRecords = kMaxRecords,
                 std::size_t maxChars = kMaxChars);

    // Reads the record; call once before the game starts.
    void open();
    // Another tab changed the record: takes in what it kept.
    void refresh();

    std::vector<PlayRecord> records() const override { return records_; }
    HistorySummary summary() const override { return summary_; }
    std::optional<PlayRecord> unfinished(PlayKind kind, std::string_view mode) const override;
    std::string keep(const PlayRecord& record) override;
    void eraseAll() override;

    bool saving() const { return saving_; }
    const std::string& asideKey() const { return asideKey_; }

private:
    void persist();
    // The record as stored now into `records`/`summary`; false when it cannot be read (then it
    // has been kept aside, or protected when there was no room for the copy).
    bool readStored(std::vector<PlayRecord>& records, HistorySummary& summary);
    void keepAside(const std::string& text, const DecodedHistory& rec);
    // Folds the oldest finished records until both bounds hold (or nothing finished is left).
    void fold(std::vector<PlayRecord>& records, HistorySummary& summary, std::string& text) const;
    void tell(RecordNotice::Kind kind, std::string message, std::string aside = {});
    std::string newId();

    StorageArea& area_;
    Clock now_;
    Notify notify_;
    std::size_t maxRecords_, maxChars_;
    std::vector<PlayRecord> records_;  // what the game sees, oldest first
    HistorySummary summary_;
    std::set<std::string> unsaved_;    // ids this tab changed since its last write
    bool unsavedErase_ = false;
    bool saving_ = true;
    bool protect_ = false;  // an unreadable record we could not copy: never overwrite it
    std::string asideKey_;
    std::uint32_t made_ = 0;
    // The text this tab last wrote, and what it holds.
    std::string lastText_;
    std::vector<PlayRecord> lastRecords_;
    HistorySummary lastSummary_;
};

}  // namespace nb::web
