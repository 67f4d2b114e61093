#pragma once
// Notes that the game's additions hand from one scene to a later one while the game runs: the
// level that was just solved, the best score a run started from. They are never stored, so
// they are gone when the game closes, and nothing of the game's own behaviour reads them; the
// preference store stays the only channel of the game itself.
#include <cstdint>
#include <optional>
#include <string_view>

namespace nb {

class SessionNotes {
public:
    virtual ~SessionNotes() = default;
    virtual void note(std::string_view key, std::int32_t value) = 0;
    virtual std::optional<std::int32_t> recall(std::string_view key) const = 0;
    virtual void forget(std::string_view key) = 0;
};

}  // namespace nb
