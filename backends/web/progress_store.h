#pragma once
// PrefStore on the page's storage (localStorage): every key in one versioned record, written
// through on each change. Reads come from memory. A record that cannot be read is never
// dropped: it is copied whole under a second key and the player is told. When the storage
// refuses a write (full, or turned off), the game plays on from memory and says so, and saves
// everything kept at the next write that goes through.
//
// Two tabs of one origin share the record. A write reads the record again and merges this
// tab's changes into it key by key, so a key another tab wrote is never dropped; a change made
// from a value the other tab has since replaced is stale and settled as the desktop store does
// it (a best score keeps the higher, any other key the other tab's newer value, a key the other
// deleted stays deleted, a delete-all always goes in). The page's storage event calls refresh(),
// which takes in what the other tab saved.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backends/web/record_codec.h"
#include "platform/prefs.h"

namespace nb::web {

// What the page's storage offers: strings under string keys.
class StorageArea {
public:
    virtual ~StorageArea() = default;
    // False when the page may not use its storage at all.
    virtual bool usable() = 0;
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // False when the storage refused (quota exceeded, storage turned off).
    virtual bool write(std::string_view key, std::string_view value) = 0;
    virtual void remove(std::string_view key) = 0;
    virtual bool exists(std::string_view key) { return read(key).has_value(); }
};

// What the player is told about the record (the desktop file store has its own StoreNotice).
struct RecordNotice {
    enum class Kind {
        KeptAside,    // the record could not be read; it was copied under `asideKey`
        Unreadable,   // could not be read nor copied; it stays where it was, untouched
        NotSaving,    // changes live in memory only
        SavingAgain,  // a write went through again after NotSaving
    } kind;
    std::string message;
    std::string asideKey;
};

class ProgressStore final : public PrefStore {
public:
    static constexpr std::string_view kKey = "numblaze.progress";
    static constexpr std::string_view kAsidePrefix = "numblaze.progress.damaged.";

    using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch
    using Notify = std::function<void(const RecordNotice&)>;
    // Keys whose value only rises when two tabs disagree (the best scores); none when empty.
    using KeepsHigher = std::function<bool(std::string_view key)>;
    ProgressStore(StorageArea& area, Clock nowMs, Notify notify, KeepsHigher keepsHigher = {});

    // Reads the record; call once before the game starts.
    void open();
    // Another tab changed the record: takes in what it saved. Keys this tab changed and could not
    // save yet keep their values until the next write settles them.
    void refresh();

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override {}  // every change is written through already

    bool saving() const { return saving_; }
    const Values& values() const { return values_; }
    const std::string& asideKey() const { return asideKey_; }
    RecordStatus openStatus() const { return openStatus_; }

private:
    using Value = std::optional<std::int32_t>;  // nullopt: no such key
    // A change the record does not have yet, and what the key held when this tab made it.
    struct Unsaved {
        Value mine;
        Value seen;
    };
    void change(std::string_view key, Value mine);
    void persist();
    // The record as stored now; false when it cannot be read (then it has been kept aside).
    bool readStored(Values& out);
    bool keepAside(const std::string& text, const DecodedRecord& rec);
    void tell(RecordNotice::Kind kind, std::string message, std::string aside = {});

    StorageArea& area_;
    Clock now_;
    Notify notify_;
    KeepsHigher keepsHigher_;
    Values values_;  // what the game sees
    Values stored_;  // the record as this tab last read or wrote it
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    bool unsavedClear_ = false;  // a delete-all not yet saved (goes before unsaved_)
    bool saving_ = true;
    bool protect_ = false;  // an unreadable record we could not copy: never overwrite it
    std::string asideKey_;
    RecordStatus openStatus_ = RecordStatus::Ok;
};

}  // namespace nb::web
