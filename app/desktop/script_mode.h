#pragma once
// --script FILE (with --screenshot): a scenario script run first on the game's own parts
// (its ad service, share sheet and overlays, a fresh store in memory, the seeded random with
// the script's draws); the picture then shows where it left the game. Ad commands and the
// events query belong to numblaze-sim, whose parts record and take them.
#include <string>
#include <vector>

#include "app/desktop/game_log.h"
#include "app/desktop/session.h"
#include "app/sim/scripted_game.h"

namespace nb::desktop {

class ScriptedStart final : public scenario::ScriptedGame {
public:
    // The session's engine is made here, for an output of that many pixels.
    ScriptedStart(Session& session, int outputW, int outputH);

    // Runs the script; kExitOk with a scene loaded, or the exit code after a message on
    // standard error.
    int run();

    // ScriptedGame
    Engine& engine() override { return session_.engine(); }
    PrefStore& store() override { return session_.store(); }
    ScriptedRandom& random() override { return random_; }
    void setDate(const LocalDate& date) override;
    void load(std::string_view scene) override;
    void frame(double dt) override { session_.frame(dt); }
    std::vector<std::string> takeLog() override { return log_.take(); }
    bool takeEvents(std::vector<std::string>&) override { return false; }
    bool adReady(const std::string&) override { return false; }
    bool adFinished(const std::string&, ShowResult) override { return false; }
    bool adError(const std::string&) override { return false; }

private:
    Session& session_;
    ScriptedRandom random_;
    PinnedClock clock_;  // once the script pins a date
    GameLog log_;
    bool loaded_ = false;
};

}  // namespace nb::desktop
