#pragma once
// numblaze-sim: scenario scripts run on the headless harness.
#include <iosfwd>
#include <string_view>

#include "platform/scene_builder.h"

namespace nb::scenario {

// Parses and runs a script. Prints go to `out`; a failure goes to `err` as
// "NAME:LINE: message". Returns the exit code.
int runScript(std::string_view script, std::string_view name, const SceneRegistry& scenes,
              std::ostream& out, std::ostream& err);

// The command line: `PROGRAM SCRIPT` or `PROGRAM -` (standard input).
int simMain(int argc, char** argv, const SceneRegistry& scenes);

}  // namespace nb::scenario
