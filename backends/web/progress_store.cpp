#include "backends/web/progress_store.h"

#include <algorithm>
#include <utility>

namespace nb::web {

namespace {
constexpr std::string_view kNotSaving =
    "Progress is not being saved: this browser's storage is full or turned off. The game goes "
    "on, and scores last until the page is closed.";

template <class Map>
std::optional<std::int32_t> lookup(const Map& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
}
}  // namespace

ProgressStore::ProgressStore(StorageArea& area, Clock nowMs, Notify notify, KeepsHigher keepsHigher)
    : area_(area), now_(std::move(nowMs)), notify_(std::move(notify)), keepsHigher_(std::move(keepsHigher)) {}

void ProgressStore::tell(RecordNotice::Kind kind, std::string message, std::string aside) {
    if (notify_) notify_({kind, std::move(message), std::move(aside)});
}

void ProgressStore::open() {
    if (!area_.usable()) {
        saving_ = false;
        tell(RecordNotice::Kind::NotSaving, std::string(kNotSaving));
        return;
    }
    const std::optional<std::string> text = area_.read(kKey);
    if (!text) return;  // a fresh start
    DecodedRecord rec = decodeRecord(*text);
    openStatus_ = rec.status;
    if (rec.status == RecordStatus::Ok) {
        values_ = rec.values;
        stored_ = std::move(rec.values);
        return;
    }
    keepAside(*text, rec);
}

// A record that cannot be read is copied whole under a key of its own before anything is
// written over it; without room for the copy it stays, and nothing is written over it.
bool ProgressStore::keepAside(const std::string& text, const DecodedRecord& rec) {
    const std::string why = rec.status == RecordStatus::FutureVersion
                                ? "Saved progress is from a newer version of the game"
                                : "Saved progress could not be read (" +
                                      std::string(statusName(rec.status)) + ": " + rec.detail + ")";
    // A name no other copy has, so an earlier copy is never overwritten.
    std::string aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0);
    for (int n = 2; area_.exists(aside); ++n)
        aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0) + "-" + std::to_string(n);
    if (area_.write(aside, text)) {
        area_.remove(kKey);
        asideKey_ = aside;
        tell(RecordNotice::Kind::KeptAside,
             why + ". It is kept in this browser under the key \"" + aside +
                 "\", and the game starts fresh.",
             aside);
        return true;
    }
    protect_ = true;
    saving_ = false;
    tell(RecordNotice::Kind::Unreadable,
         why + ", and there is no room to keep a copy, so it is left as it is under \"" +
             std::string(kKey) + "\". Progress is not being saved.");
    return false;
}

std::int32_t ProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool ProgressStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void ProgressStore::setInt(std::string_view key, std::int32_t value) { change(key, value); }

void ProgressStore::deleteKey(std::string_view key) { change(key, std::nullopt); }

void ProgressStore::deleteAll() {
    values_.clear();
    unsaved_.clear();
    unsavedClear_ = true;
    persist();
}

void ProgressStore::change(std::string_view key, Value mine) {
    auto it = values_.find(key);
    const Value before = it == values_.end() ? Value{} : Value{it->second};
    if (before == mine) return;  // the controller writes the best score every fixed step
    if (mine) {
        if (it != values_.end()) it->second = *mine;
        else values_.emplace(std::string(key), *mine);
    } else {
        values_.erase(it);
    }
    if (auto u = unsaved_.find(key); u != unsaved_.end()) u->second.mine = mine;
    else unsaved_.emplace(std::string(key), Unsaved{mine, before});
    persist();
}

bool ProgressStore::readStored(Values& out) {
    const std::optional<std::string> text = area_.read(kKey);
    out.clear();
    if (!text) return true;
    DecodedRecord rec = decodeRecord(*text);
    if (rec.status == RecordStatus::Ok) {
        out = std::move(rec.values);
        return true;
    }
    // Another tab (or a newer version of the game) left a record this one cannot read: kept
    // aside like a damaged record at start, and this tab's progress is written fresh.
    keepAside(*text, rec);
    return false;
}

void ProgressStore::refresh() {
    if (protect_ || !area_.usable()) return;
    const std::optional<std::string> text = area_.read(kKey);
    Values now;
    if (text) {
        DecodedRecord rec = decodeRecord(*text);
        if (rec.status != RecordStatus::Ok) return;  // the next write deals with it
        now = std::move(rec.values);
    }
    if (unsavedClear_) {
        stored_ = std::move(now);  // this tab's reset and what followed it stand
        return;
    }
    for (const auto* from : {&stored_, &now}) {
        for (const auto& entry : *from) {
            const std::string& key = entry.first;
            if (unsaved_.count(key)) continue;
            if (auto v = lookup(now, key)) values_[key] = *v;
            else values_.erase(key);
        }
    }
    stored_ = std::move(now);
}

void ProgressStore::persist() {
    if (protect_) return;
    Values current;
    const bool readable = readStored(current);
    if (protect_) return;
    Values next = unsavedClear_ || !readable ? Values{} : current;
    if (readable && !unsavedClear_) {
        for (const auto& [key, u] : unsaved_) {
            const Value theirs = lookup(current, key);
            Value result = u.mine;
            if (theirs != u.seen) {  // the other tab saved this key since this tab saw it
                result = u.mine && theirs && keepsHigher_ && keepsHigher_(key) ? std::max(*u.mine, *theirs) : theirs;
            }
            if (result) next[key] = *result;
            else next.erase(key);
        }
    } else {
        // Nothing of another tab's to settle against: this tab's memory is the record.
        next = values_;
    }
    const bool ok = area_.write(kKey, encodeRecord(next));
    if (ok) {
        values_ = next;
        stored_ = std::move(next);
        unsaved_.clear();
        unsavedClear_ = false;
    }
    if (ok == saving_) return;
    saving_ = ok;
    if (ok)
        tell(RecordNotice::Kind::SavingAgain, "Progress is being saved again.");
    else
        tell(RecordNotice::Kind::NotSaving, std::string(kNotSaving));
}

}  // namespace nb::web
