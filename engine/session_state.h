#pragma once
// What the engine keeps for the whole run, across scene loads: the player's options as the
// host gave them, and the additions' session notes. Neither is progress; neither is stored.
#include <functional>
#include <map>
#include <string>

#include "platform/player_options.h"
#include "platform/session_notes.h"

namespace nb {

class HeldPlayerOptions final : public PlayerOptionsService {
public:
    const PlayerOptions& get() const override { return options_; }
    void set(const PlayerOptions& options) override {
        if (options == options_) return;
        options_ = options;
        if (onChange) onChange(options_);
    }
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
