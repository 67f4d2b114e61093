#pragma once
// Keeps a mode run's history record, watching the mode's scene from beside it: the question
// controller and timer know nothing of it. Each question's outcome (a right or wrong answer on
// the path the scene wires, or the timer's time-out) and its time go into the run's record, kept
// at once; the record is finished when the run ends (retry or home from the fail panel deletes
// the mode's score), and a record whose run ended elsewhere (the stored score fell below it:
// the level mode's delete-all, another copy of the game) is finished when the mode next starts.
// It writes nothing to the preference store.
#include <cstdint>

#include "game/state/modes.h"
#include "platform/history.h"
#include "platform/scene_object.h"

namespace nb {

class RunRecorder final : public Behaviour {
public:
    // Public fields, wired by the scene.
    const PlayMode* mode = nullptr;
    GameObject* Manager = nullptr;      // carries the question timer until an answer removes it
    GameObject* Failedpanel = nullptr;  // open once the run's last life is gone

    std::string_view className() const override { return "RunRecorder"; }
    // Hears the answers the scene wires: the tap targets, or (the button path) the buttons.
    void watch(GameObject& right, GameObject& wrong, bool buttons);
    void start() override;
    void update() override;

    const PlayRecord& record() const { return record_; }

private:
    void answered(Outcome o);
    void finish();

    PlayRecord record_;
    bool answered_ = false;
    bool failSeen_ = false;
    double elapsed_ = 0;
};

}  // namespace nb
