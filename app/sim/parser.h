#pragma once
// Scenario scripts, second layer: a whole script into typed commands, each with its line.
// Every argument that can be checked without running the game is checked here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/script.h"

namespace nb::scenario {

// Longest `run` the parser accepts, in frames: a typo such as `run 60000` stays bounded.
inline constexpr double kMaxRunFrames = 1e7;

struct Diagnostic {
    int line = 0;
    std::string message;
};

struct ParseResult {
    std::vector<Command> commands;
    std::optional<Diagnostic> error;  // the first error; commands is then incomplete
    bool ok() const { return !error; }
};

// Messages show control characters of the script escaped.
ParseResult parse(std::string_view script);

}  // namespace nb::scenario
