#pragma once
// A stand-in for the game's use of the store: right answers raise "Score", the best score
// follows it, wrong answers count up "Counter" until a retry deletes both, levels go up until
// a reset empties the store. The next step depends only on what is stored, so a player that is
// killed and restarted carries on from whatever the file holds, and a checker can replay it.
#include <cstdint>
#include <map>
#include <string>

#include "platform/prefs.h"

namespace nbtest {

using PlayValues = std::map<std::string, std::int32_t, std::less<>>;

struct PlayStep {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    std::int32_t value = 0;
};

inline std::int32_t valueOf(const PlayValues& v, const char* key, std::int32_t fallback = 0) {
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

// Every step changes what is stored, so two neighbouring states are never equal.
inline PlayStep nextStep(const PlayValues& v) {
    const std::int32_t score = valueOf(v, "Score"), best = valueOf(v, "highscore"), lost = valueOf(v, "Counter"),
                       level = valueOf(v, "Levels", 1);
    if (lost >= 3) {
        if (v.count("Score")) return {PlayStep::Kind::Delete, "Score"};
        return {PlayStep::Kind::Delete, "Counter"};
    }
    if (score > best) return {PlayStep::Kind::Set, "highscore", score};
    if (level > 30) return {PlayStep::Kind::DeleteAll, ""};
    std::uint32_t h = static_cast<std::uint32_t>(score) * 2654435761u ^ static_cast<std::uint32_t>(lost) * 40503u ^
                      static_cast<std::uint32_t>(level) * 2246822519u ^ static_cast<std::uint32_t>(best);
    h ^= h >> 13;
    if (h % 5 == 0) return {PlayStep::Kind::Set, "Counter", lost + 1};
    if (h % 7 == 1) return {PlayStep::Kind::Set, "Levels", level + 1};
    return {PlayStep::Kind::Set, "Score", score + 1};
}

inline void applyStep(PlayValues& v, const PlayStep& s) {
    switch (s.kind) {
        case PlayStep::Kind::Set: v[s.key] = s.value; break;
        case PlayStep::Kind::Delete: v.erase(s.key); break;
        case PlayStep::Kind::DeleteAll: v.clear(); break;
    }
}

inline void applyStep(nb::PrefStore& store, const PlayStep& s) {
    switch (s.kind) {
        case PlayStep::Kind::Set: store.setInt(s.key, s.value); break;
        case PlayStep::Kind::Delete: store.deleteKey(s.key); break;
        case PlayStep::Kind::DeleteAll: store.deleteAll(); break;
    }
}

inline std::string describe(const PlayValues& v) {
    std::string out = "{";
    for (const auto& [k, x] : v) out += (out.size() > 1 ? ", " : "") + k + "=" + std::to_string(x);
    return out + "}";
}

}  // namespace nbtest
