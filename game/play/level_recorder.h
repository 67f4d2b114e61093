#pragma once
// Keeps the level mode's history record, watching the level scene from beside it. A level run
// is the levels played in a row until a miss: each level's answer (right, wrong, or the clock's
// time-out, which reaches the scene as a click on "Wrong") goes into the record with its time,
// kept at once. A right answer reloads the scene on the next level and the record goes on there;
// a miss finishes it. The record's score is the last level cleared. A record left open (the
// player went home mid-level) goes on when the same level is next played, and is finished as it
// stands when the stored level has moved since (restart, reset, another copy of the game).
// It writes nothing to the preference store.
#include <cstdint>

#include "game/levels/level_timeout.h"
#include "platform/history.h"
#include "platform/scene_object.h"

namespace nb {

class LevelRecorder final : public Behaviour {
public:
    // The mode name the level runs are recorded under.
    static constexpr std::string_view kMode = "GamePlay";

    // Public fields, wired by the scene.
    Button* right = nullptr;
    Button* wrong = nullptr;
    const LevelTimeout* timeout = nullptr;  // tells a time-out's click from the player's

    std::string_view className() const override { return "LevelRecorder"; }
    void start() override;
    void update() override;

    const PlayRecord& record() const { return record_; }

private:
    void answered(Outcome o);

    PlayRecord record_;
    std::int32_t level_ = 1;  // the level on screen
    bool answered_ = false;
    double elapsed_ = 0;
};

}  // namespace nb
