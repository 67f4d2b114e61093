#pragma once
// The persistent preference store: 32-bit integers under string keys.
#include <cstdint>
#include <limits>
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

// What an addition to a stored value writes: the sum, held at the 32-bit limits
// (2147483647, -2147483648) where it would run past them. Every addition to a stored value
// goes through it, so no value a file or a script holds can make the game overflow.
constexpr std::int32_t saturatingAdd(std::int32_t value, std::int32_t delta) {
    const std::int64_t sum = std::int64_t(value) + delta;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
}

}  // namespace nb
