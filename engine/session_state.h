#pragma once
// What the engine keeps for the whole run, across scene loads: the player's options as the
// host gave them, and the additions' session notes. Neither is progress; neither is stored.
// Also the hosts' history, clock and exporter, each standing in until a host gives its own.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "platform/history.h"
#include "platform/player_options.h"
#include "platform/session_notes.h"

namespace nb {

class HeldPlayerOptions final : public PlayerOptionsService, public TimeAllowance {
public:
    const PlayerOptions& get() const override { return options_; }
    void set(const PlayerOptions& options) override {
        if (options == options_) return;
        const PlayerOptions before = options_;
        options_ = options;
        if (apply) apply(before, options_);
        if (onChange) onChange(options_);
    }
    // Sets the options without telling anyone: what the host found when it started.
    void reset(const PlayerOptions& options) { options_ = options; }
    float clockScale() const override { return nb::clockScale(options_.moreTime); }
    // The engine's own hand: what follows an option at once (the sound switch).
    std::function<void(const PlayerOptions& before, const PlayerOptions& now)> apply;
    // The host's ear: it may keep the options where it keeps them (settings, page storage).
    std::function<void(const PlayerOptions&)> onChange;

private:
    PlayerOptions options_;
};

class MemoryNotes final : public SessionNotes {
public:
    void note(std::string_view key, std::int32_t value) override { notes_[std::string(key)] = value; }
    std::optional<std::int32_t> recall(std::string_view key) const override {
        auto it = notes_.find(key);
        if (it == notes_.end()) return std::nullopt;
        return it->second;
    }
    void forget(std::string_view key) override {
        if (auto it = notes_.find(key); it != notes_.end()) notes_.erase(it);
    }

private:
    std::map<std::string, std::int32_t, std::less<>> notes_;
};

// A history kept in memory: tests, and the game's runs where no store keeps one. Bounded as
// the browser's record is: past `maxRecords` the oldest finished records are folded into the
// summary (a quarter of the bound at a time, so a long session folds rarely).
class MemoryHistory final : public PlayHistory {
public:
    static constexpr std::size_t kMaxRecords = 2000;
    explicit MemoryHistory(std::size_t maxRecords = kMaxRecords) : max_(maxRecords < 4 ? 4 : maxRecords) {}

    std::vector<PlayRecord> records() const override { return records_; }
    HistorySummary summary() const override { return summary_; }
    std::optional<PlayRecord> unfinished(PlayKind kind, std::string_view mode) const override {
        const auto at = open_.find(openKey(kind, mode));
        if (at == open_.end()) return std::nullopt;
        return records_[index_.at(at->second)];
    }
    std::string keep(const PlayRecord& record) override {
        std::size_t at = records_.size();
        if (!record.id.empty()) {
            if (auto found = index_.find(record.id); found != index_.end()) at = found->second;
        }
        if (at == records_.size()) {
            records_.push_back(record);
            if (record.id.empty()) records_.back().id = "play-" + std::to_string(++made_);
            index_[records_.back().id] = at;
        } else {
            records_[at] = record;
        }
        const PlayRecord& r = records_[at];
        const std::string id = r.id;
        const std::string key = openKey(r.kind, r.mode);
        if (!r.finished) open_[key] = id;  // the newest kept is the one that goes on
        else if (auto o = open_.find(key); o != open_.end() && o->second == id) open_.erase(o);
        if (records_.size() > max_ + max_ / 4) fold();
        return id;
    }
    void eraseAll() override {
        records_.clear();
        index_.clear();
        open_.clear();
        summary_ = {};
    }
    // Tests set what earlier plays folded away.
    void setSummary(HistorySummary s) { summary_ = std::move(s); }

private:
    std::vector<PlayRecord> records_;
    // The oldest finished records go into the summary until `max_` are left.
    void fold() {
        std::size_t over = records_.size() - max_;
        std::vector<PlayRecord> kept;
        kept.reserve(records_.size());
        for (PlayRecord& r : records_) {
            if (over > 0 && r.finished) {
                summary_.fold(r);
                --over;
            } else {
                kept.push_back(std::move(r));
            }
        }
        records_ = std::move(kept);
        index_.clear();
        for (std::size_t i = 0; i < records_.size(); ++i) index_[records_[i].id] = i;
    }
    static std::string openKey(PlayKind kind, std::string_view mode) {
        return std::string(kindName(kind)) + " " + std::string(mode);
    }
    std::map<std::string, std::size_t, std::less<>> index_;
    std::map<std::string, std::string, std::less<>> open_;  // "kind mode" -> the unfinished record's id
    HistorySummary summary_;
    std::size_t max_;
    int made_ = 0;
};

// What the engine's services reach; the host points them at its own.
class HistoryHandle final : public PlayHistory {
public:
    explicit HistoryHandle(PlayHistory& target) : target_(&target) {}
    void use(PlayHistory& target) { target_ = &target; }
    std::vector<PlayRecord> records() const override { return target_->records(); }
    HistorySummary summary() const override { return target_->summary(); }
    std::optional<PlayRecord> unfinished(PlayKind kind, std::string_view mode) const override {
        return target_->unfinished(kind, mode);
    }
    std::string keep(const PlayRecord& record) override { return target_->keep(record); }
    void eraseAll() override { target_->eraseAll(); }

private:
    PlayHistory* target_;
};

class ClockHandle final : public Clock {
public:
    explicit ClockHandle(const Clock& target) : target_(&target) {}
    void use(const Clock& target) { target_ = &target; }
    LocalTime now() const override { return target_->now(); }

private:
    const Clock* target_;
};

class ExporterHandle final : public Exporter {
public:
    void use(Exporter& target) { target_ = &target; }
    ExportResult exportFile(std::string_view name, std::string_view mime, std::string_view content) override {
        if (!target_) return {false, "This version of the game cannot save files."};
        return target_->exportFile(name, mime, content);
    }

private:
    Exporter* target_ = nullptr;
};

}  // namespace nb
