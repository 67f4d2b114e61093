/*
 * Gives each query kind its script name, the argument it takes and the shape of its value, and
 * turns query values into text or compares them. One table answers lookups by name and by kind,
 * while a switch assigns the shape. That shape then picks the layout: items side by side, or one
 * line per item for line lists. The two printers share one item formatter and differ in quoting:
 * plain text for output, quoted text for messages.
 */
#include "app/sim/script.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/text.h"

namespace nb::scenario {

namespace {

struct QueryInfo {
    QueryKind kind;
    std::string_view name;
    const char* arg;  // what the argument is, or null for none
};

constexpr QueryInfo kQueries[] = {
    {QueryKind::Scene, "scene", nullptr},
    {QueryKind::Store, "store", "a key"},
    {QueryKind::Text, "text", "an object name"},
    {QueryKind::Active, "active", "an object name"},
    {QueryKind::Pos, "pos", "an object name"},
    {QueryKind::Sprite, "sprite", "an object name"},
    {QueryKind::Fill, "fill", "an object name"},
    {QueryKind::Alpha, "alpha", "an object name"},
    {QueryKind::Interactable, "interactable", "an object name"},
    {QueryKind::TapEnabled, "tapenabled", "an object name"},
    {QueryKind::Tag, "tag", "an object name"},
    {QueryKind::Copies, "copies", "an object name"},
    {QueryKind::TimeScale, "timescale", nullptr},
    {QueryKind::Camera, "camera", nullptr},
    {QueryKind::Quit, "quit", nullptr},
    {QueryKind::Log, "log", nullptr},
    {QueryKind::Events, "events", nullptr},
    {QueryKind::Dice, "dice", nullptr},
    {QueryKind::Screen, "screen", "an object name"},
    {QueryKind::Option, "option", "an option name"},
    {QueryKind::Said, "said", nullptr},
};

// Searches by kind, so row order is free except for the first row, which is the fallback: a kind
// with no row would report the name scene.
const QueryInfo& info(QueryKind k) {
    for (auto& q : kQueries)
        if (q.kind == k) return q;
    return kQueries[0];
}

}  // namespace

// The switch has no default, so a compiler can warn when a new kind is left out; the return after
// it covers values outside the enum.
Shape shapeOf(QueryKind k) {
    switch (k) {
        case QueryKind::Scene:
        case QueryKind::Text:
        case QueryKind::Sprite:
        case QueryKind::Tag:
        case QueryKind::Option: return Shape::Text;
        case QueryKind::Store: return Shape::StoreInt;
        case QueryKind::Active:
        case QueryKind::Interactable:
        case QueryKind::TapEnabled:
        case QueryKind::Quit: return Shape::Bool;
        case QueryKind::Fill:
        case QueryKind::Alpha:
        case QueryKind::TimeScale: return Shape::Real;
        case QueryKind::Copies: return Shape::Int;
        case QueryKind::Screen: return Shape::Xy;
        case QueryKind::Pos:
        case QueryKind::Camera: return Shape::Xyz;
        case QueryKind::Log:
        case QueryKind::Events:
        case QueryKind::Dice:
        case QueryKind::Said: return Shape::Lines;
    }
    return Shape::Text;
}

std::optional<QueryKind> queryKind(std::string_view name) {
    for (auto& q : kQueries)
        if (q.name == name) return q.kind;
    return std::nullopt;
}

std::string_view queryName(QueryKind k) { return info(k).name; }

const char* queryArgument(QueryKind k) { return info(k).arg; }

std::string formatReal(double v) {
    if (v == 0) v = 0;  // no "-0"
    return fmt::format("{:.6g}", v);
}

namespace {

std::string formatItem(const Item& item, bool quoteText) {
    struct {
        bool quote;
        std::string operator()(std::monostate) const { return "missing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatReal(d); }
        std::string operator()(const std::string& s) const { return quote ? quoted(s) : s; }
    } f{quoteText};
    // The visitor has an exact overload for each alternative of Item, so a boolean is not
    // converted to a number and prints as true, not 1.
    return std::visit(f, item);
}

}  // namespace

std::string describe(QueryKind kind, const Value& v) {
    if (shapeOf(kind) == Shape::Lines) {
        if (v.empty()) return "(no lines)";
        std::string s;
        for (auto& item : v) s += "\n    " + formatItem(item, true);
        return s;
    }
    std::string s;
    for (auto& item : v) {
        if (!s.empty()) s += ' ';
        s += formatItem(item, true);
    }
    return s;
}

std::string formatValue(QueryKind kind, const Value& v) {
    const char sep = shapeOf(kind) == Shape::Lines ? '\n' : ' ';
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Tests the index, not whether s is still empty: an unquoted empty text as the first item
        // adds nothing, yet its separator must still appear.
        if (i) s += sep;
        s += formatItem(v[i], false);
    }
    return s;
}

bool matches(const Value& expected, const Value& found) {
    if (expected.size() != found.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Item& e = expected[i];
        const Item& f = found[i];
        // The alternatives must agree before values are compared, so integer 1 does not match real
        // 1.0, and std::get<double> below cannot throw.
        if (e.index() != f.index()) return false;
        if (auto* ed = std::get_if<double>(&e)) {
            // Values come from floats: allow their rounding on top of the tolerance. A value
            // that print showed (six significant digits) always matches when written back.
            const double tolerance = std::max(1e-4, std::fabs(*ed) * 5e-6) + 1e-9;
            // With 1.23457e+06 expected, the relative part gives a tolerance of about 6.17, so a
            // found 1234567, which is 3 away, matches; up to 20 the fixed 1e-4 rules. The negated
            // <= makes NaN fail, where a plain > would let it through.
            if (!(std::fabs(*ed - std::get<double>(f)) <= tolerance)) return false;
        } else if (e != f) {
            return false;
        }
    }
    return true;
}

}  // namespace nb::scenario
