/*
 * Keeps integer values by text key in a map that is gone with the object. Reads and writes go
 * straight to that map; save stores nothing and just raises a count that callers can read back.
 */
#pragma once
// A PrefStore that lives in memory only: tests, and the fallback when nothing can be saved.
#include <map>
#include <string>

#include "platform/prefs.h"

namespace nb {

class MemoryStore final : public PrefStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void setInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
    void deleteKey(std::string_view key) override {
        // Goes through an iterator because erase by key takes a std::string before C++23, while
        // std::less<> lets find accept the string_view as it is.
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }
    void deleteAll() override { values_.clear(); }
    void save() override { ++saves_; }

    const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
    int saves() const { return saves_; }

private:
    std::map<std::string, std::int32_t, std::less<>> values_;
    int saves_ = 0;
};

}  // namespace nb
