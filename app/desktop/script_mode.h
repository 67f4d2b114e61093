#pragma once
// --script FILE (with --screenshot): a scenario script run on the headless game first; the
// picture then shows where it left the game.
#include <memory>

#include "app/desktop/session.h"
#include "app/sim/scenario.h"

namespace nb::desktop {

class ScriptedStart {
public:
    explicit ScriptedStart(const Session& session) : session_(session) {}
    // Runs the script; kExitOk, or the exit code after a message on standard error.
    int run();
    // The game the script left, with a scene loaded (after run() succeeded).
    Engine& engine() { return runner_->harness().engine(); }

private:
    const Session& session_;
    std::unique_ptr<scenario::Runner> runner_;
};

}  // namespace nb::desktop
