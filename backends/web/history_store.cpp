/*
 * Holds the plays in memory and writes them through to one storage key shared with other tabs. A
 * change is made in memory and noted as unsaved; persist() then reads the stored text again, lays
 * the unsaved plays over it, folds old plays to fit the limits and writes. The notes are cleared
 * only when the write succeeds, so a refused change goes along with the next one. A text that
 * cannot be decoded is moved to another key, or, failing that, stops this store from writing for
 * the rest of its life.
 */
#include "backends/web/history_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace nb::web {

namespace {
constexpr std::string_view kNotSaving =
    "Your play history is not being saved: this browser's storage is full or turned off. It lasts "
    "until the page is closed.";

// Start times are compared as text, which is also their order in time for the fixed-width form
// "2026-12-24 18:05:09". The id settles equal times, so two tabs sort the same plays alike.
bool oldestFirst(const PlayRecord& a, const PlayRecord& b) {
    return a.startedAt != b.startedAt ? a.startedAt < b.startedAt : a.id < b.id;
}
}  // namespace

// The storage area is held by reference and must outlive the store. A record limit of 0 is raised
// to 1.
HistoryStore::HistoryStore(StorageArea& area, Clock nowMs, Notify notify, std::size_t maxRecords, std::size_t maxChars)
    : area_(area),
      now_(std::move(nowMs)),
      notify_(std::move(notify)),
      maxRecords_(std::max<std::size_t>(maxRecords, 1)),
      maxChars_(maxChars) {}

void HistoryStore::tell(RecordNotice::Kind kind, std::string message, std::string aside) {
    if (notify_) notify_({kind, std::move(message), std::move(aside)});
}

// No stored text means a new, empty history.
void HistoryStore::open() {
    if (!area_.usable()) {
        // With saving_ already false, a failed write later is no change of state, and persist()
        // gives no second notice.
        saving_ = false;  // the progress store says so already
        return;
    }
    const std::optional<std::string> text = area_.read(kKey);
    if (!text) return;
    DecodedHistory rec = decodeHistory(*text);
    if (rec.status == RecordStatus::Ok) {
        records_ = std::move(rec.records);
        summary_ = std::move(rec.summary);
        return;
    }
    keepAside(*text, rec);
}

void HistoryStore::keepAside(const std::string& text, const DecodedHistory& rec) {
    const std::string why = rec.status == RecordStatus::FutureVersion
                                ? "The play history is from a newer version of the game"
                                : "The play history could not be read (" + std::string(statusName(rec.status)) +
                                      ": " + rec.detail + ")";
    // The key ends in the clock's milliseconds. If it is taken, a number from 2 up is added, as in
    // "1000" and then "1000-2", so an earlier copy is not overwritten.
    std::string aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0);
    for (int n = 2; area_.exists(aside); ++n)
        aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0) + "-" + std::to_string(n);
    // The copy is written before the original is removed: if there is no room for it, the original
    // is still in place.
    if (area_.write(aside, text)) {
        area_.remove(kKey);
        asideKey_ = aside;
        tell(RecordNotice::Kind::KeptAside,
             why + ". It is kept in this browser under the key \"" + aside +
                 "\", and a new history starts. Your progress is not affected.",
             aside);
        return;
    }
    // Makes persist() and refresh() return at once from now on, since the next write would replace
    // the only copy of that text.
    protect_ = true;
    saving_ = false;
    tell(RecordNotice::Kind::Unreadable,
         why + ", and there is no room to keep a copy, so it is left as it is under \"" + std::string(kKey) +
             "\". The play history is not being saved; your progress is.");
}

// Searches from the newest play back, so of several unfinished ones the latest is returned, as a
// copy.
std::optional<PlayRecord> HistoryStore::unfinished(PlayKind kind, std::string_view mode) const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (!it->finished && it->kind == kind && it->mode == mode) return *it;
    return std::nullopt;
}

std::string HistoryStore::newId() {
    // Unique among tabs: the page's clock in milliseconds, a count, and a draw of the clock's
    // low bits are enough for two tabs keeping a record in the same millisecond.
    char id[48];
    const long long ms = now_ ? now_() : 0;
    // The parts, in hex, are the milliseconds, this store's own count and 16 bits of the store's
    // address. The count keeps apart ids made here within one millisecond, or with no clock at
    // all.
    std::snprintf(id, sizeof id, "p%llx-%x-%x", ms, unsigned(++made_), unsigned(std::uintptr_t(this) >> 4 & 0xffff));
    return id;
}

// Returns the id even when the write failed. A caller that passes it back in the record updates
// the same play instead of adding another.
std::string HistoryStore::keep(const PlayRecord& record) {
    PlayRecord r = record;
    if (r.id.empty()) r.id = newId();
    // There must be one play per id, because decodeHistory() refuses a text that has one twice. A
    // new play is inserted by start time, which relies on records_ being sorted.
    auto at = std::find_if(records_.begin(), records_.end(), [&](const PlayRecord& x) { return x.id == r.id; });
    if (at != records_.end()) *at = r;
    else records_.insert(std::upper_bound(records_.begin(), records_.end(), r, oldestFirst), r);
    unsaved_.insert(r.id);
    persist();
    return r.id;
}

// The flag outlasts a refused write. Until a write succeeds, persist() skips the merge, which
// would otherwise bring the erased plays back from storage.
void HistoryStore::eraseAll() {
    records_.clear();
    summary_ = {};
    unsaved_.clear();
    unsavedErase_ = true;
    persist();
}

// A missing text counts as readable and empty.
bool HistoryStore::readStored(std::vector<PlayRecord>& records, HistorySummary& summary) {
    const std::optional<std::string> text = area_.read(kKey);
    records.clear();
    summary = {};
    if (!text) return true;
    if (*text == lastText_) {  // nobody wrote since this tab: no need to read it again
        records = lastRecords_;
        summary = lastSummary_;
        return true;
    }
    DecodedHistory rec = decodeHistory(*text);
    if (rec.status == RecordStatus::Ok) {
        records = std::move(rec.records);
        summary = std::move(rec.summary);
        return true;
    }
    // Another tab (or a newer game) left a history this one cannot read: kept aside, and this
    // tab's history is written fresh.
    keepAside(*text, rec);
    return false;
}

void HistoryStore::refresh() {
    if (protect_ || !area_.usable()) return;
    const std::optional<std::string> text = area_.read(kKey);
    if (!text) {
        // With changes still unsaved, a missing text does not clear the memory, which may hold the
        // only copy of them.
        if (unsaved_.empty() && !unsavedErase_) {
            records_.clear();  // the other tab erased it
            summary_ = {};
        }
        return;
    }
    DecodedHistory rec = decodeHistory(*text);
    if (rec.status != RecordStatus::Ok) return;  // the next write deals with it
    // Theirs, with this tab's unsaved records laid over.
    std::map<std::string, PlayRecord> mine;
    // Copied out first, because records_ is replaced just below.
    for (const PlayRecord& r : records_)
        if (unsaved_.count(r.id)) mine[r.id] = r;
    records_ = std::move(rec.records);
    summary_ = std::move(rec.summary);
    for (const auto& entry : mine) {
        const PlayRecord& r = entry.second;
        auto at = std::find_if(records_.begin(), records_.end(), [&](const PlayRecord& x) { return x.id == r.id; });
        if (at != records_.end()) *at = r;
        else records_.push_back(r);
    }
    // Plays the stored text lacks were added at the end, so the order has to be restored.
    std::stable_sort(records_.begin(), records_.end(), oldestFirst);
}

// Also hands back the encoded text, since its length is one of the limits and it is what gets
// written.
void HistoryStore::fold(std::vector<PlayRecord>& records, HistorySummary& summary, std::string& text) const {
    text = encodeHistory(records, summary);
    while (records.size() > maxRecords_ || text.size() > maxChars_) {
        // A quarter of what is kept at a time, so a full history folds rarely.
        std::size_t over = records.size() > maxRecords_ ? records.size() - maxRecords_ : 0;
        // With a limit of 300, 301 plays are 1 over, but 75 are folded and 226 stay. When only the
        // text is too long, 40 plays lose 10. At least one is asked for, so each round tries to
        // shrink the list.
        over = std::max(over, std::max<std::size_t>(1, std::min(maxRecords_, records.size()) / 4));
        std::vector<PlayRecord> kept;
        std::size_t folded = 0;
        for (PlayRecord& r : records) {
            // The list is oldest first, so the oldest finished plays go. Unfinished ones are
            // passed over and keep their places.
            if (folded < over && r.finished) {
                summary.fold(r);
                ++folded;
            } else {
                kept.push_back(std::move(r));
            }
        }
        records = std::move(kept);
        text = encodeHistory(records, summary);
        // Without this the loop would not end; the result may then still be over a limit.
        if (folded == 0) break;  // only plays under way are left: they stay whole
    }
}

void HistoryStore::persist() {
    if (protect_) return;
    std::vector<PlayRecord> current;
    HistorySummary currentSummary;
    const bool readable = area_.usable() && readStored(current, currentSummary);
    // Asked again because readStored() may just have set it, on finding a text it could neither
    // read nor copy.
    if (protect_) return;
    std::vector<PlayRecord> next;
    HistorySummary nextSummary;
    if (readable && !unsavedErase_) {
        // The stored history with this tab's changed records laid over it.
        next = std::move(current);
        nextSummary = std::move(currentSummary);
        for (const PlayRecord& r : records_) {
            // A play that is in memory but neither unsaved nor stored was erased or folded by
            // another tab; adding it again would undo the erase or count it twice.
            if (!unsaved_.count(r.id)) continue;
            auto at = std::find_if(next.begin(), next.end(), [&](const PlayRecord& x) { return x.id == r.id; });
            if (at != next.end()) *at = r;
            else next.push_back(r);
        }
        std::stable_sort(next.begin(), next.end(), oldestFirst);
    } else {
        // An erase, or nothing readable to lay over: this tab's memory is the history.
        next = records_;
        nextSummary = summary_;
    }
    std::string text;
    fold(next, nextSummary, text);
    const bool ok = area_.usable() && area_.write(kKey, text);
    // Memory takes over the folded result only once it is stored. After a refusal the plays stay
    // whole here and the unsaved marks stand. The last* copies are made before next is moved from.
    if (ok) {
        lastText_ = std::move(text);
        lastRecords_ = next;
        lastSummary_ = nextSummary;
        records_ = std::move(next);
        summary_ = std::move(nextSummary);
        unsaved_.clear();
        unsavedErase_ = false;
    }
    // Tells the player only when saving starts or stops working, so a row of refused writes gives
    // one notice.
    if (ok == saving_) return;
    saving_ = ok;
    if (ok)
        tell(RecordNotice::Kind::SavingAgain, "Your play history is being saved again.");
    else
        tell(RecordNotice::Kind::NotSaving, std::string(kNotSaving));
}

}  // namespace nb::web
