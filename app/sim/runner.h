#pragma once
// Scenario scripts, third layer: commands executed in order on a ScriptedGame, printing to a
// stream. Exit codes of a run: 0 every expect held, 1 an expect failed, 2 a script error.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/script.h"
#include "app/sim/scripted_game.h"

namespace nb::scenario {

inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectFailed = 1;
inline constexpr int kExitScriptError = 2;

struct Outcome {
    int code = kExitOk;
    int line = 0;         // the failing command's line, 0 when all went well
    std::string message;  // what went wrong, without the script name and line
};

class Runner {
public:
    Runner(ScriptedGame& game, std::ostream& out) : game_(game), out_(out) {}

    // Runs the commands in order and stops at the first failed expect or script error.
    Outcome run(const std::vector<Command>& commands);
    Outcome step(const Command& c);
    // The current value of a query; throws std::runtime_error for a script error.
    Value query(const Query& q);
    ScriptedGame& game() { return game_; }

private:
    GameObject& object(const std::string& name);
    void execute(const Action& a);

    ScriptedGame& game_;
    std::ostream& out_;
};

}  // namespace nb::scenario
