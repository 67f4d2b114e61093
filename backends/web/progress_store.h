#pragma once
// PrefStore on the page's storage (localStorage): every key in one versioned record, written
// through on each change. Reads come from memory. A record that cannot be read is never
// dropped: it is copied whole under a second key and the player is told. When the storage
// refuses a write (full, or turned off), the game plays on from memory and says so.
#include <cstdint>
#include <functional>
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
    ProgressStore(StorageArea& area, Clock nowMs, Notify notify);

    // Reads the record; call once before the game starts.
    void open();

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
    void persist();
    void tell(RecordNotice::Kind kind, std::string message, std::string aside = {});

    StorageArea& area_;
    Clock now_;
    Notify notify_;
    Values values_;
    bool saving_ = true;
    bool protect_ = false;  // an unreadable record we could not copy: never overwrite it
    std::string asideKey_;
    RecordStatus openStatus_ = RecordStatus::Ok;
};

}  // namespace nb::web
