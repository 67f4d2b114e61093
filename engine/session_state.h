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

// A history kept in memory: tests, and the game's runs where no store keeps one.
class MemoryHistory final : public PlayHistory {
public:
    std::vector<PlayRecord> records() const override { return records_; }
    HistorySummary summary() const override { return summary_; }
    std::string keep(const PlayRecord& record) override {
        if (!record.id.empty()) {
            if (auto at = index_.find(record.id); at != index_.end()) {
                records_[at->second] = record;
                return record.id;
            }
        }
        records_.push_back(record);
        if (record.id.empty()) records_.back().id = "play-" + std::to_string(++made_);
        index_[records_.back().id] = records_.size() - 1;
        return records_.back().id;
    }
    void eraseAll() override {
        records_.clear();
        index_.clear();
        summary_ = {};
    }
    // Tests set what earlier plays folded away.
    void setSummary(HistorySummary s) { summary_ = std::move(s); }

private:
    std::vector<PlayRecord> records_;
    std::map<std::string, std::size_t, std::less<>> index_;
    HistorySummary summary_;
    int made_ = 0;
};

// What the engine's services reach; the host points them at its own.
class HistoryHandle final : public PlayHistory {
public:
    explicit HistoryHandle(PlayHistory& target) : target_(&target) {}
    void use(PlayHistory& target) { target_ = &target; }
    std::vector<PlayRecord> records() const override { return target_->records(); }
    HistorySummary summary() const override { return target_->summary(); }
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
