#pragma once
// Scenario scripts as typed commands: what each command and query means, independent of the
// text it was written in (parser.h) and of the game it runs on (runner.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/calendar.h"
#include "platform/history.h"
#include "platform/scene_builder.h"
#include "platform/services.h"

namespace nb::scenario {

enum class QueryKind {
    Scene, Store, Text, Active, Pos, Sprite, Fill, Alpha, Interactable, TapEnabled, Tag,
    Copies, TimeScale, Camera, Quit, Log, Events, Dice, Screen, Option, Said,
};
std::optional<QueryKind> queryKind(std::string_view name);
std::string_view queryName(QueryKind k);
// What the query's argument is ("an object name", "a key"), or null for a query without one.
const char* queryArgument(QueryKind k);

// The shape of a query's value, which decides how expected values are read and shown.
enum class Shape { Text, StoreInt, Bool, Real, Int, Xy, Xyz, Lines };
Shape shapeOf(QueryKind k);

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
struct SetDate { LocalDate date; };  // the local date the game's clock shows
struct Draw { std::vector<double> values; };
// A finished play put into the history as if it had been played: kind, mode, score, one
// outcome letter per question and their times (the last repeated for the questions left).
struct HistoryAdd { PlayKind kind; std::string mode; std::int32_t score; std::string marks; std::vector<std::int32_t> timesMs; };
struct HistoryClear {};
struct Platform { bool android; };
struct SetWiring { Wiring wiring; };
struct SetOption { std::string name; std::string value; };  // a player option, by its name
struct Load { std::string scene; };
struct Frame { double dt; };
struct Run { double seconds; double dt; };
struct Tap { std::string name; };
struct Click { std::string name; };
struct Select { std::optional<std::string> name; };  // nullopt: `select none`
struct Back {};
// The player's pointer, in reference coordinates.
struct Pointer {
    enum Phase { Press, Move, Release } phase;
    Vec2 at;
};
struct Pause { bool paused; };
struct AdReady { std::string placement; };
struct AdFinish { std::string placement; ShowResult result; };
struct AdError { std::string message; };
struct Print { Query query; };
struct Expect { Query query; Value expected; };
}  // namespace cmd

using Action = std::variant<cmd::StoreSet, cmd::StoreDel, cmd::StoreClear, cmd::Seed, cmd::SetDate, cmd::Draw, cmd::HistoryAdd, cmd::HistoryClear,
                            cmd::Platform, cmd::SetWiring, cmd::SetOption, cmd::Load, cmd::Frame, cmd::Run,
                            cmd::Tap, cmd::Click, cmd::Select, cmd::Back, cmd::Pointer, cmd::Pause,
                            cmd::AdReady, cmd::AdFinish, cmd::AdError, cmd::Print, cmd::Expect>;

struct Command {
    int line = 0;        // 1-based line in the script
    std::string source;  // the line as written, trimmed, for messages
    Action action;
};

// How a value prints: items separated by spaces, except log and event lines, one per line.
std::string formatValue(QueryKind kind, const Value& v);
// Reals with up to 6 significant digits.
std::string formatReal(double v);
// Reals match within 1e-4; everything else exactly.
bool matches(const Value& expected, const Value& found);

// For messages: texts quoted (control characters escaped) so that spaces and empty values show;
// lines each on their own indented line.
std::string describe(QueryKind kind, const Value& v);

}  // namespace nb::scenario
