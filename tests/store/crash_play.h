#pragma once
// A stand-in for the game's use of the store: right answers raise "Score", the best score
// follows it, wrong answers count up "Counter" until a retry deletes both, levels go up until
// a reset empties the store; and between them the play history grows as the game's does: a
// record is made, takes its questions' marks one at a time, is finished, and now and then the
// history is erased. The next step depends only on what is stored, so a player that is killed
// and restarted carries on from whatever the file holds, and a checker can replay it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/history.h"
#include "platform/prefs.h"

namespace nbtest {

using PlayValues = std::map<std::string, std::int32_t, std::less<>>;
using Plays = std::map<std::string, nb::PlayRecord>;  // by id

// What the store holds: its keys and its history.
struct PlayState {
    PlayValues values;
    Plays plays;
    friend bool operator==(const PlayState&, const PlayState&) = default;
};

inline PlayState stateOf(const PlayValues& values, const std::vector<nb::PlayRecord>& records) {
    PlayState s{values, {}};
    for (const auto& r : records) s.plays[r.id] = r;
    return s;
}

struct PlayStep {
    enum class Kind { Set, Delete, DeleteAll, Keep, Erase };
    Kind kind = Kind::Set;
    std::string key;
    std::int32_t value = 0;
    nb::PlayRecord play;  // Keep
};

inline PlayStep stepOf(PlayStep::Kind kind, std::string key = {}, std::int32_t value = 0) {
    PlayStep s;
    s.kind = kind;
    s.key = std::move(key);
    s.value = value;
    return s;
}

inline std::int32_t valueOf(const PlayValues& v, const char* key, std::int32_t fallback = 0) {
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

// Every step changes what is stored, so two neighbouring states are never equal.
inline PlayStep nextPrefsStep(const PlayValues& v) {
    const std::int32_t score = valueOf(v, "Score"), best = valueOf(v, "highscore"), lost = valueOf(v, "Counter"),
                       level = valueOf(v, "Levels", 1);
    if (lost >= 3) {
        if (v.count("Score")) return stepOf(PlayStep::Kind::Delete, "Score");
        return stepOf(PlayStep::Kind::Delete, "Counter");
    }
    if (score > best) return stepOf(PlayStep::Kind::Set, "highscore", score);
    if (level > 30) return stepOf(PlayStep::Kind::DeleteAll, "");
    std::uint32_t h = static_cast<std::uint32_t>(score) * 2654435761u ^ static_cast<std::uint32_t>(lost) * 40503u ^
                      static_cast<std::uint32_t>(level) * 2246822519u ^ static_cast<std::uint32_t>(best);
    h ^= h >> 13;
    if (h % 5 == 0) return stepOf(PlayStep::Kind::Set, "Counter", lost + 1);
    if (h % 7 == 1) return stepOf(PlayStep::Kind::Set, "Levels", level + 1);
    return stepOf(PlayStep::Kind::Set, "Score", score + 1);
}

// How far the history has grown: every history step but an erase adds one.
inline std::uint32_t historySize(const Plays& plays) {
    std::uint32_t n = 0;
    for (const auto& [id, r] : plays) n += 1 + std::uint32_t(r.marks.size()) + (r.finished ? 1 : 0);
    return n;
}

inline PlayStep nextHistoryStep(const Plays& plays) {
    if (plays.size() >= 6) return stepOf(PlayStep::Kind::Erase);
    PlayStep s = stepOf(PlayStep::Kind::Keep);
    for (const auto& [id, r] : plays) {
        if (r.finished) continue;
        s.play = r;
        if (r.marks.size() < 5) {
            const nb::Outcome o = r.marks.size() % 3 == 0 ? nb::Outcome::Right
                                  : r.marks.size() % 3 == 1 ? nb::Outcome::Wrong
                                                            : nb::Outcome::TimeOut;
            s.play.add(o, 100 * std::int64_t(r.marks.size() + 1));
            if (o == nb::Outcome::Right) ++s.play.score;
        } else {
            s.play.finished = true;
        }
        return s;
    }
    s.play.id = "p" + std::to_string(plays.size() + 1);
    s.play.kind = plays.size() % 2 ? nb::PlayKind::Practice : nb::PlayKind::Run;
    s.play.mode = "Add";
    s.play.startedAt = "2026-12-24 10:00:0" + std::to_string(plays.size());
    return s;
}

inline PlayStep nextStep(const PlayState& s) {
    std::uint32_t h = 0;
    for (const auto& [k, v] : s.values) h = h * 31 + static_cast<std::uint32_t>(v) + std::uint32_t(k.size());
    if ((h + historySize(s.plays)) % 3 == 0) return nextHistoryStep(s.plays);
    return nextPrefsStep(s.values);
}

inline void applyStep(PlayState& s, const PlayStep& step) {
    switch (step.kind) {
        case PlayStep::Kind::Set: s.values[step.key] = step.value; break;
        case PlayStep::Kind::Delete: s.values.erase(step.key); break;
        case PlayStep::Kind::DeleteAll: s.values.clear(); break;
        case PlayStep::Kind::Keep: s.plays[step.play.id] = step.play; break;
        case PlayStep::Kind::Erase: s.plays.clear(); break;
    }
}

// On a store that is also a play history (the SQLite store).
template <class Store>
void applyStep(Store& store, const PlayStep& s) {
    switch (s.kind) {
        case PlayStep::Kind::Set: store.setInt(s.key, s.value); break;
        case PlayStep::Kind::Delete: store.deleteKey(s.key); break;
        case PlayStep::Kind::DeleteAll: store.deleteAll(); break;
        case PlayStep::Kind::Keep: store.keep(s.play); break;
        case PlayStep::Kind::Erase: store.eraseAll(); break;
    }
}

template <class Store>
PlayState stateOf(const Store& store) {
    return stateOf(store.values(), store.records());
}

inline std::string describe(const PlayState& s) {
    std::string out = "{";
    for (const auto& [k, x] : s.values) out += (out.size() > 1 ? ", " : "") + k + "=" + std::to_string(x);
    out += "} plays {";
    bool first = true;
    for (const auto& [id, r] : s.plays) {
        out += (first ? "" : ", ") + id + ":" + r.marks + (r.finished ? " done" : "");
        first = false;
    }
    return out + "}";
}

}  // namespace nbtest
