#include "backends/web/progress_store.h"

#include <utility>

namespace nb::web {

namespace {
constexpr std::string_view kNotSaving =
    "Progress is not being saved: this browser's storage is full or turned off. The game goes "
    "on, and scores last until the page is closed.";
}

ProgressStore::ProgressStore(StorageArea& area, Clock nowMs, Notify notify)
    : area_(area), now_(std::move(nowMs)), notify_(std::move(notify)) {}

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
        values_ = std::move(rec.values);
        return;
    }
    const std::string why = rec.status == RecordStatus::FutureVersion
                                ? "Saved progress is from a newer version of the game"
                                : "Saved progress could not be read (" +
                                      std::string(statusName(rec.status)) + ": " + rec.detail + ")";
    // A name no other copy has, so an earlier copy is never overwritten.
    std::string aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0);
    for (int n = 2; area_.exists(aside); ++n)
        aside = std::string(kAsidePrefix) + std::to_string(now_ ? now_() : 0) + "-" + std::to_string(n);
    if (area_.write(aside, *text)) {
        area_.remove(kKey);
        asideKey_ = aside;
        tell(RecordNotice::Kind::KeptAside,
             why + ". It is kept in this browser under the key \"" + aside +
                 "\", and the game starts fresh.",
             aside);
        return;
    }
    // No room for a copy: leave the record where it is and write nothing over it.
    protect_ = true;
    saving_ = false;
    tell(RecordNotice::Kind::Unreadable,
         why + ", and there is no room to keep a copy, so it is left as it is under \"" +
             std::string(kKey) + "\". Progress is not being saved.");
}

std::int32_t ProgressStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool ProgressStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    persist();
}

void ProgressStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    persist();
}

void ProgressStore::deleteAll() {
    values_.clear();
    persist();
}

void ProgressStore::persist() {
    if (protect_) return;
    const bool ok = area_.write(kKey, encodeRecord(values_));
    if (ok == saving_) return;
    saving_ = ok;
    if (ok)
        tell(RecordNotice::Kind::SavingAgain, "Progress is being saved again.");
    else
        tell(RecordNotice::Kind::NotSaving, std::string(kNotSaving));
}

}  // namespace nb::web
