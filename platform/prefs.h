#pragma once
// The persistent preference store: 32-bit integers under string keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace nb {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    // A missing key yields `fallback`.
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Stores that write through on every change treat this as a no-op barrier.
    virtual void save() = 0;
};

}  // namespace nb
