#pragma once
// Scenario scripts: a line-oriented language that drives the headless game (harness) and
// checks what it shows. Three layers, usable on their own:
//   tokenize()  one line into tokens (double quotes with \n \" \\ escapes, # comments)
//   parse()     a whole script into typed commands, each with its line; every argument
//               that can be checked without running the game is checked here
//   Runner      executes commands on an nb::Harness, printing to a stream
// Exit codes of a run: 0 every expect held, 1 an expect failed, 2 a script error.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "harness/harness.h"

namespace nb::scenario {

inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectFailed = 1;
inline constexpr int kExitScriptError = 2;

// Longest `run` the parser accepts, in frames: a typo such as `run 60000` stays bounded.
inline constexpr double kMaxRunFrames = 1e7;

struct Token {
    std::string text;
    bool quoted = false;  // a quoted token never acts as a keyword (`=`, `none`, ...)
    friend bool operator==(const Token&, const Token&) = default;
};

struct TokenizeResult {
    std::vector<Token> tokens;
    std::string error;  // empty when the line is well formed
    bool ok() const { return error.empty(); }
};

// Splits one line (without its newline). Whitespace separates tokens; `#` outside quotes
// ends the line. A closing quote must be followed by whitespace, `#` or the end.
TokenizeResult tokenize(std::string_view line);

// Writes a token back so that tokenize() reads the same token (quoting only when needed).
std::string unparse(const Token& token);

enum class QueryKind {
    Scene, Store, Text, Active, Pos, Sprite, Fill, Alpha, Interactable, TapEnabled, Tag,
    Copies, TimeScale, Camera, Quit, Log, Events,
};
std::optional<QueryKind> queryKind(std::string_view name);
std::string_view queryName(QueryKind k);

struct Query {
    QueryKind kind;
    std::string arg;  // object name or store key; empty for queries without one
};

// One element of a query's value: missing (a store key), boolean, integer, real or text.
using Item = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
using Value = std::vector<Item>;

namespace cmd {
struct StoreSet { std::string key; std::int32_t value; };
struct StoreDel { std::string key; };
struct StoreClear {};
struct Seed { std::uint32_t value; };
struct Draw { std::vector<double> values; };
struct Platform { bool android; };
struct SetWiring { Wiring wiring; };
struct Load { std::string scene; };
struct Frame { double dt; };
struct Run { double seconds; double dt; };
struct Tap { std::string name; };
struct Click { std::string name; };
struct Select { std::optional<std::string> name; };  // nullopt: `select none`
struct Back {};
struct Pause { bool paused; };
struct AdReady { std::string placement; };
struct AdFinish { std::string placement; ShowResult result; };
struct AdError { std::string message; };
struct Print { Query query; };
struct Expect { Query query; Value expected; };
}  // namespace cmd

using Action = std::variant<cmd::StoreSet, cmd::StoreDel, cmd::StoreClear, cmd::Seed, cmd::Draw,
                            cmd::Platform, cmd::SetWiring, cmd::Load, cmd::Frame, cmd::Run,
                            cmd::Tap, cmd::Click, cmd::Select, cmd::Back, cmd::Pause,
                            cmd::AdReady, cmd::AdFinish, cmd::AdError, cmd::Print, cmd::Expect>;

struct Command {
    int line = 0;        // 1-based line in the script
    std::string source;  // the line as written, trimmed, for messages
    Action action;
};

struct Diagnostic {
    int line = 0;
    std::string message;
};

struct ParseResult {
    std::vector<Command> commands;
    std::optional<Diagnostic> error;  // the first error; commands is then incomplete
    bool ok() const { return !error; }
};

ParseResult parse(std::string_view script);

// How a value prints: items separated by spaces, except log and event lines, one per line.
std::string formatValue(QueryKind kind, const Value& v);
// Reals with up to 6 significant digits.
std::string formatReal(double v);
// Reals match within 1e-4; everything else exactly.
bool matches(const Value& expected, const Value& found);

struct Outcome {
    int code = kExitOk;
    int line = 0;         // the failing command's line, 0 when all went well
    std::string message;  // what went wrong, without the script name and line
};

class Runner {
public:
    Runner(const SceneRegistry& scenes, std::ostream& out, HarnessOptions options = {});

    // Runs the commands in order and stops at the first failed expect or script error.
    Outcome run(const std::vector<Command>& commands);
    Outcome step(const Command& c);
    // The current value of a query; throws std::runtime_error for a script error.
    Value query(const Query& q);
    Harness& harness() { return harness_; }

private:
    GameObject& object(const std::string& name);
    void execute(const Action& a);

    Harness harness_;
    std::ostream& out_;
};

// Parses and runs a script. Prints go to `out`; a failure goes to `err` as
// "NAME:LINE: message". Returns the exit code.
int runScript(std::string_view script, std::string_view name, const SceneRegistry& scenes,
              std::ostream& out, std::ostream& err);

// The command line: `PROGRAM SCRIPT` or `PROGRAM -` (standard input).
int simMain(int argc, char** argv, const SceneRegistry& scenes);

}  // namespace nb::scenario
