#pragma once
// What the engine keeps for the whole run, across scene loads: the player's options as the
// host gave them, and the additions' session notes. Neither is progress; neither is stored.
#include <functional>
#include <map>
#include <string>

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

}  // namespace nb
