/*
 * Runs a scenario script from its text to a process exit code. simMain reads the text from a file
 * or standard input and gives it to runScript, which calls parse and then a Runner. parse splits
 * the script into lines, tokenize splits a line into tokens, and parseCommand reads them through
 * Args into a typed action. The whole script is parsed before the first command runs, so a syntax
 * error on the last line means that nothing is executed. The Runner then steps through the
 * commands on one harness, where changes carry over, and stops at the first failure. The Shape of
 * a query ties the two halves together: it decides how an expected value is read and how a found
 * one is shown.
 */
#include "app/sim/scenario.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

namespace nb::scenario {

namespace {

// Newline is left out because parse has already split on it; needsQuotes tests for it separately.
// The fixed list doesn't depend on the locale.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string describeEscape(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) return std::string("\\") + c;
    return fmt::format("\\ followed by byte 0x{:02x}", u);
}

// A bare token stays bare when it would read back the same; a backslash is plain text in a
// bare token, so it needs no quotes.
bool needsQuotes(std::string_view s) {
    // An empty token can only be written with quotes; bare, it would vanish between the spaces.
    if (s.empty()) return true;
    for (char c : s)
        if (isSpace(c) || c == '"' || c == '#' || c == '\n') return true;
    return false;
}

}  // namespace

// Splits one line, given without its newline, into tokens. On an error the tokens read so far are
// dropped, so the result holds either tokens or an error. A # outside quotes ends the line, even
// in the middle of a bare token: a#b gives the token a.
TokenizeResult tokenize(std::string_view line) {
    TokenizeResult r;
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && isSpace(line[i])) ++i;
        if (i >= n || line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            // Remembered because the parser treats some bare words specially: none after `select`
            // clears the selection, but "none" in quotes names an object.
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash at the very end has nothing to escape. Leaving the loop with closed
                // still false reports it as an unterminated quote.
                if (i >= n) break;
                const char e = line[i++];
                if (e == 'n') t.text += '\n';
                else if (e == '"') t.text += '"';
                else if (e == '\\') t.text += '\\';
                else {
                    r.error = fmt::format("unknown escape {} in a quoted token (use \\n, \\\" or \\\\)",
                                          describeEscape(e));
                    r.tokens.clear();
                    return r;
                }
            }
            if (!closed) {
                r.error = "unterminated quote";
                r.tokens.clear();
                return r;
            }
            // Rejects "a"b, which could be read as one token or two. A comment may follow the
            // quote directly, as in "a"#note.
            if (i < n && !isSpace(line[i]) && line[i] != '#') {
                r.error = "text right after a closing quote (separate tokens with a space)";
                r.tokens.clear();
                return r;
            }
        } else {
            while (i < n && !isSpace(line[i]) && line[i] != '#') {
                // A quote can open a token but not appear inside a bare one, so a"b is an error
                // and not a token with a quote in it.
                if (line[i] == '"') {
                    r.error = "a quote inside a token (quote the whole token)";
                    r.tokens.clear();
                    return r;
                }
                t.text += line[i++];
            }
        }
        // An empty pair of quotes reaches this line too and yields a token with empty text.
        r.tokens.push_back(std::move(t));
    }
    return r;
}

// A token that was quoted in the script stays quoted even if its text doesn't need it, since
// commands may treat the two forms differently.
std::string unparse(const Token& token) {
    if (token.quoted || needsQuotes(token.text)) return quoted(token.text);
    return token.text;
}

namespace {

// One row of the query table: the name used in scripts and the argument, described in words that
// fit into an error message.
struct QueryInfo {
    QueryKind kind;
    std::string_view name;
    const char* arg;  // what the argument is, or null for none
};

// A new query needs a row here, a case in shapeOf and a case in Runner::query. The order of the
// rows matters in one respect: the first is what info falls back to.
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
};

// Returns a reference into the static table. A kind without a row gets the first one, so the
// reference is valid in that case as well.
const QueryInfo& info(QueryKind k) {
    for (auto& q : kQueries)
        if (q.kind == k) return q;
    return kQueries[0];
}

// The shape of a query's value, which decides how expected values are read.
enum class Shape { Text, StoreInt, Bool, Real, Int, Xyz, Lines };

// Has to agree with the item types Runner::query returns. Copies is Int here and an int64 there,
// for instance; if the two differed, matches would reject even equal numbers.
Shape shapeOf(QueryKind k) {
    switch (k) {
        case QueryKind::Scene:
        case QueryKind::Text:
        case QueryKind::Sprite:
        case QueryKind::Tag: return Shape::Text;
        case QueryKind::Store: return Shape::StoreInt;
        case QueryKind::Active:
        case QueryKind::Interactable:
        case QueryKind::TapEnabled:
        case QueryKind::Quit: return Shape::Bool;
        case QueryKind::Fill:
        case QueryKind::Alpha:
        case QueryKind::TimeScale: return Shape::Real;
        case QueryKind::Copies: return Shape::Int;
        case QueryKind::Pos:
        case QueryKind::Camera: return Shape::Xyz;
        case QueryKind::Log:
        case QueryKind::Events: return Shape::Lines;
    }
    return Shape::Text;
}

// Thrown while parsing one line; parse() adds the line number.
struct ParseFail {
    std::string message;
};

// Thrown while executing: a script error (exit 2), as opposed to a fault of the game.
struct ScriptFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a whole token as a finite number. std::from_chars doesn't take a leading plus, so one is
// removed: +5 is read as 5. The plus stays in front of a second sign, so +-5 fails.
std::optional<double> toReal(std::string_view s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // The test of p refuses trailing text such as 1.5x, and isfinite refuses inf and nan, which
    // from_chars accepts.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Same rules as toReal, for whole numbers: 1.5 fails because reading stops at the point, and a
// number beyond 64 bits fails through ec.
std::optional<std::int64_t> toInt(std::string_view s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    std::int64_t v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// The arguments of one command, read left to right.
class Args {
public:
    // Reading starts at 1 because token 0 is the command's name. The tokens are held by reference,
    // so the vector must outlive this object.
    Args(const std::vector<Token>& tokens, std::string command)
        : tokens_(tokens), pos_(1), command_(std::move(command)) {}

    bool empty() const { return pos_ >= tokens_.size(); }
    std::size_t left() const { return tokens_.size() - pos_; }
    // Needs a token to be left; callers test empty or left first.
    const Token& peek() const { return tokens_[pos_]; }
    // Takes the next token or throws. The words in what complete the message, as in "tap needs an
    // object name".
    const Token& next(std::string_view what) {
        if (empty()) throw ParseFail{fmt::format("{} needs {}", command_, what)};
        return tokens_[pos_++];
    }
    // One of the listed bare words.
    std::string_view word(std::string_view what, std::initializer_list<std::string_view> choices) {
        // Quoted tokens don't match, so "set" in quotes is refused where set is accepted. The view
        // returned is the one from the list of choices, not a view of the token.
        const Token& t = next(what);
        for (auto c : choices)
            if (!t.quoted && t.text == c) return c;
        throw ParseFail{fmt::format("{}: expected {}, found {}", command_, what, unparse(t))};
    }
    double real(std::string_view what) {
        const Token& t = next(what);
        if (auto v = toReal(t.text)) return *v;
        throw ParseFail{fmt::format("{}: bad number {} (expected {})", command_, unparse(t), what)};
    }
    // Both bounds are inclusive. Reading into 64 bits first gives a clearer message: 3000000000
    // for a 32-bit value is reported as out of range, not as a bad number.
    std::int64_t integer(std::string_view what, std::int64_t lo, std::int64_t hi) {
        const Token& t = next(what);
        auto v = toInt(t.text);
        if (!v) throw ParseFail{fmt::format("{}: bad number {} (expected {})", command_, unparse(t), what)};
        if (*v < lo || *v > hi)
            throw ParseFail{fmt::format("{}: {} is out of range for {} ({} to {})", command_,
                                        unparse(t), what, lo, hi)};
        return *v;
    }
    // Called once a command has read its arguments, so that leftovers are an error and aren't
    // silently ignored.
    void end() const {
        if (!empty())
            throw ParseFail{fmt::format("{}: unexpected argument {}", command_, unparse(peek()))};
    }
    const std::string& command() const { return command_; }

private:
    const std::vector<Token>& tokens_;
    std::size_t pos_;
    std::string command_;
};

// Reads the query name and, for kinds that take one, its argument. expectForm says that an =
// follows the query, which changes how a bare = is read.
Query parseQuery(Args& a, bool expectForm) {
    const Token& name = a.next("a query");
    auto kind = queryKind(name.text);
    if (!kind || name.quoted) throw ParseFail{fmt::format("unknown query {}", unparse(name))};
    Query q{*kind, {}};
    if (const char* what = info(*kind).arg) {
        // In `expect text = hi` the object name was forgotten. Without this test the = would be
        // taken as the name and the error would point at hi. An object really called = can be
        // written in quotes.
        if (a.empty() || (expectForm && !a.peek().quoted && a.peek().text == "="))
            throw ParseFail{fmt::format("{} {} needs {}", a.command(), name.text, what)};
        q.arg = a.next(what).text;
    }
    return q;
}

// Reads what follows the = into the item types that query returns for this kind. It uses up the
// remaining tokens or throws, so the caller doesn't need to call end.
Value parseExpected(Args& a, QueryKind kind) {
    const Shape shape = shapeOf(kind);
    const std::string_view query = queryName(kind);
    Value v;
    // Takes as many lines as there are, including none: `expect log =` states that the log is
    // empty.
    if (shape == Shape::Lines) {
        while (!a.empty()) v.emplace_back(a.next("a line").text);
        return v;
    }
    const std::size_t want = shape == Shape::Xyz ? 3 : 1;
    // Counting first means that the reads below can't run out of tokens. `expect text Title =
    // Hello world` finds 2 values where 1 is wanted, and the message suggests quotes.
    if (a.left() != want)
        throw ParseFail{fmt::format("expect {} needs {} value{} after =, found {}{}", query, want,
                                    want == 1 ? "" : "s", a.left(),
                                    shape == Shape::Text && a.left() > 1 ? " (quote a value with spaces)" : "")};
    switch (shape) {
        case Shape::Text: v.emplace_back(a.next("a value").text); break;
        case Shape::StoreInt: {
            const Token& t = a.peek();
            // The bare word stands for an absent key and becomes monostate, the same item that
            // query gives for one.
            if (t.text == "missing") {
                a.next("a value");
                v.emplace_back(std::monostate{});
            } else {
                v.emplace_back(a.integer("an integer or missing", INT32_MIN, INT32_MAX));
            }
            break;
        }
        case Shape::Bool: v.emplace_back(a.word("true or false", {"true", "false"}) == "true"); break;
        case Shape::Real: v.emplace_back(a.real("a number")); break;
        // A count can't be negative, so -1 is refused here and not left to fail as a mismatch.
        case Shape::Int: v.emplace_back(a.integer("an integer", 0, INT32_MAX)); break;
        case Shape::Xyz:
            for (int i = 0; i < 3; ++i) v.emplace_back(a.real("x y z"));
            break;
        case Shape::Lines: break;
    }
    return v;
}

// Turns the tokens of one line into an action, or throws ParseFail. The list must not be empty;
// parse skips lines without tokens.
Action parseCommand(const std::vector<Token>& tokens) {
    const Token& head = tokens.front();
    const std::string& name = head.text;
    Args a(tokens, name);
    // Wraps the return of commands with a fixed number of arguments. The action is built, and so
    // its arguments are read, before end looks for leftovers.
    auto done = [&](Action act) {
        a.end();
        return act;
    };
    if (head.quoted) throw ParseFail{fmt::format("unknown command {}", unparse(head))};

    if (name == "store") {
        auto sub = a.word("set, del or clear", {"set", "del", "clear"});
        if (sub == "set") {
            std::string key = a.next("a key and a value").text;
            auto value = a.integer("a 32-bit integer", INT32_MIN, INT32_MAX);
            return done(cmd::StoreSet{std::move(key), std::int32_t(value)});
        }
        if (sub == "del") return done(cmd::StoreDel{a.next("a key").text});
        return done(cmd::StoreClear{});
    }
    if (name == "seed") return done(cmd::Seed{std::uint32_t(a.integer("a seed", 0, UINT32_MAX))});
    // Needs one value and then takes the rest of the line, so there is nothing left for end to
    // check.
    if (name == "draw") {
        cmd::Draw d;
        d.values.push_back(a.real("at least one value"));
        while (!a.empty()) d.values.push_back(a.real("a value"));
        return d;
    }
    if (name == "platform")
        return done(cmd::Platform{a.word("android or desktop", {"android", "desktop"}) == "android"});
    if (name == "wiring")
        return done(cmd::SetWiring{a.word("tap or button", {"tap", "button"}) == "tap" ? Wiring::Tap
                                                                                       : Wiring::Button});
    if (name == "load") return done(cmd::Load{a.next("a scene name").text});
    if (name == "frame") {
        double dt = 1.0 / 60.0;
        if (!a.empty()) {
            dt = a.real("a frame delta in seconds");
            // A delta of 0 is allowed for a single frame, unlike in `run`, where time has to
            // advance to reach the end.
            if (dt < 0) throw ParseFail{"frame: the delta must not be negative"};
        }
        return done(cmd::Frame{dt});
    }
    if (name == "run") {
        const double seconds = a.real("a number of seconds");
        double dt = 1.0 / 60.0;
        if (!a.empty()) dt = a.real("a frame delta in seconds");
        if (seconds < 0) throw ParseFail{"run: the seconds must not be negative"};
        // Must come before the division below, which needs a delta above 0.
        if (!(dt > 0)) throw ParseFail{"run: the frame delta must be positive"};
        // Bounds the number of frames, not the seconds. At the default delta, `run 200000` would
        // be 12,000,000 frames and is refused; the limit lies near 166,666 seconds.
        if (seconds / dt > kMaxRunFrames)
            throw ParseFail{fmt::format("run: more than {} frames", formatReal(kMaxRunFrames))};
        return done(cmd::Run{seconds, dt});
    }
    if (name == "tap") return done(cmd::Tap{a.next("an object name").text});
    if (name == "click") return done(cmd::Click{a.next("an object name").text});
    if (name == "select") {
        const Token& t = a.next("an object name or none");
        // Clears the selection. An object that is itself called none can be selected by quoting
        // its name.
        if (!t.quoted && t.text == "none") return done(cmd::Select{std::nullopt});
        return done(cmd::Select{t.text});
    }
    if (name == "back") return done(cmd::Back{});
    if (name == "pause") return done(cmd::Pause{true});
    if (name == "resume") return done(cmd::Pause{false});
    if (name == "ad") {
        auto sub = a.word("ready, finish or error", {"ready", "finish", "error"});
        if (sub == "ready") return done(cmd::AdReady{a.next("a placement").text});
        if (sub == "error") return done(cmd::AdError{a.next("a message").text});
        std::string placement = a.next("a placement and an outcome").text;
        auto outcome = a.word("watched, skipped or failed", {"watched", "skipped", "failed"});
        // word returns one of the three listed choices, so the last branch stands for failed.
        const ShowResult r = outcome == "watched"   ? ShowResult::Finished
                             : outcome == "skipped" ? ShowResult::Skipped
                                                    : ShowResult::Failed;
        return done(cmd::AdFinish{std::move(placement), r});
    }
    if (name == "print") return done(cmd::Print{parseQuery(a, false)});
    if (name == "expect") {
        Query q = parseQuery(a, true);
        const Token& eq = a.next("= and the expected value");
        // The = has to be a bare token of its own. In `expect copies Die=3` the text Die=3 is read
        // as the object name, and the error is then that the = is missing.
        if (eq.quoted || eq.text != "=")
            throw ParseFail{fmt::format("expect {}: expected = after the query, found {}",
                                        queryName(q.kind), unparse(eq))};
        Value v = parseExpected(a, q.kind);
        return cmd::Expect{std::move(q), std::move(v)};
    }
    throw ParseFail{fmt::format("unknown command {}", unparse(head))};
}

// Rebuilds the command for messages from its tokens, with single spaces and without the comment:
// `store  set k 1 # note` becomes `store set k 1`.
std::string rebuild(const std::vector<Token>& tokens) {
    std::string s;
    for (auto& t : tokens) {
        if (!s.empty()) s += ' ';
        s += unparse(t);
    }
    return s;
}

}  // namespace

// The match is exact, including case. Nothing is returned for an unknown name, and parseQuery
// turns that into an error.
std::optional<QueryKind> queryKind(std::string_view name) {
    for (auto& q : kQueries)
        if (q.name == name) return q.kind;
    return std::nullopt;
}

std::string_view queryName(QueryKind k) { return info(k).name; }

// Stops at the first bad line and returns its number, counted from 1. Blank lines and comment
// lines count but give no command.
ParseResult parse(std::string_view script) {
    ParseResult r;
    int line = 0;
    std::size_t pos = 0;
    // With <= the text after the last newline gets its turn even when it is empty. For "a\n" pos
    // goes 0, 2, 3: the second round sees an empty line, and 3 ends the loop.
    while (pos <= script.size()) {
        const std::size_t nl = script.find('\n', pos);
        std::string_view text = script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
        ++line;
        // Some editors put the UTF-8 byte order mark at the start of a file. Left in place, it
        // would become part of the first command's name.
        if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        // Handles files with CRLF line ends. tokenize skips a carriage return between tokens, but
        // inside an open quote it would count as text, or as an unknown escape after a backslash.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        auto tk = tokenize(text);
        if (!tk.ok()) {
            r.error = Diagnostic{line, tk.error};
            return r;
        }
        if (tk.tokens.empty()) continue;
        try {
            Action act = parseCommand(tk.tokens);
            // Line and source are stored with the action so that a failure at run time can still
            // point into the script.
            r.commands.push_back(Command{line, rebuild(tk.tokens), std::move(act)});
        } catch (const ParseFail& f) {
            r.error = Diagnostic{line, f.message};
            return r;
        }
    }
    return r;
}

std::string formatReal(double v) {
    if (v == 0) v = 0;  // no "-0"
    // Six significant digits hide the noise of widened floats: 0.1f prints as 0.1. Large values
    // change to an exponent, so 1234567 prints as 1.23457e+06.
    return fmt::format("{:.6g}", v);
}

namespace {

// Picks the text by the type of the item; quoteText affects strings alone. In quoted form the text
// "missing" can be told from the bare missing of an absent key.
std::string formatItem(const Item& item, bool quoteText) {
    struct {
        bool quote;
        std::string operator()(std::monostate) const { return "missing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return formatReal(d); }
        std::string operator()(const std::string& s) const { return quote ? quoted(s) : s; }
    } f{quoteText};
    return std::visit(f, item);
}

// For messages: texts quoted so that spaces and empty values show.
std::string describe(QueryKind kind, const Value& v) {
    if (shapeOf(kind) == Shape::Lines) {
        if (v.empty()) return "(no lines)";
        std::string s;
        // The newline in front of a line is also the sign by which field recognises a list and
        // puts the label on its own. "(no lines)" lacks it and stays beside the label.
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

// "  label: value", or the label alone above a list of lines.
std::string field(std::string_view label, const std::string& value) {
    if (!value.empty() && value[0] == '\n') return fmt::format("  {}:{}", label, value);
    return fmt::format("  {:<9} {}", std::string(label) + ":", value);
}

}  // namespace

// The form that `print` writes: texts unquoted, lists one item per line, other values separated by
// spaces, with no separator at the end.
std::string formatValue(QueryKind kind, const Value& v) {
    const char sep = shapeOf(kind) == Shape::Lines ? '\n' : ' ';
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Tests the index and not whether s is empty, so an empty first line keeps its newline:
        // the items "" and "a" give "\na".
        if (i) s += sep;
        s += formatItem(v[i], false);
    }
    return s;
}

// Compares item by item. The counts must agree first, which for lists means the same number of
// lines.
bool matches(const Value& expected, const Value& found) {
    if (expected.size() != found.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Item& e = expected[i];
        const Item& f = found[i];
        // Differing types don't match, as with missing against a stored 0. The test also ensures
        // that the get of a double from f below can't throw.
        if (e.index() != f.index()) return false;
        if (auto* ed = std::get_if<double>(&e)) {
            // Values come from floats: allow their rounding on top of the tolerance.
            if (!(std::fabs(*ed - std::get<double>(f)) <= 1e-4 + 1e-9)) return false;
        } else if (e != f) {
            return false;
        }
    }
    return true;
}

// The harness is built once here, so commands given to the same Runner share one game.
Runner::Runner(const SceneRegistry& scenes, std::ostream& out, HarnessOptions options)
    : harness_(scenes, std::move(options)), out_(out) {}

// Looks a name up in the harness and throws if it isn't there. Without a scene the message says
// so, which points to a missing `load` and not to the name.
GameObject& Runner::object(const std::string& name) {
    if (GameObject* o = harness_.find(name)) return *o;
    if (harness_.engine().sceneObjects().empty())
        throw ScriptFault(fmt::format("no object named {}: no scene is loaded", quoted(name)));
    throw ScriptFault(fmt::format("no object named {} in scene {}", quoted(name),
                                  quoted(harness_.engine().sceneName())));
}

namespace {
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Lets query read a component in one expression: a null pointer becomes a script error that names
// the query, the object and the component wanted.
template <class C>
C& need(GameObject& o, C* c, std::string_view query, std::string_view component) {
    if (!c)
        throw ScriptFault(fmt::format("{}: object {} has no {}", query, quoted(o.name()), component));
    return *c;
}

Value xyz(Vec3 p) { return {double(p.x), double(p.y), double(p.z)}; }

Value lines(std::vector<std::string> v) {
    return Value(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
}
}  // namespace

// Reads the current state for `print` and `expect` alike, so both see the same value for a query.
// Commands that name an absent object or component end in a ScriptFault.
Value Runner::query(const Query& q) {
    Engine& e = harness_.engine();
    const std::string_view qn = queryName(q.kind);
    switch (q.kind) {
        case QueryKind::Scene: return {e.sceneName()};
        case QueryKind::Store:
            // Tested before getInt, so that a key which isn't there is reported as missing and not
            // as some number.
            if (!harness_.store().hasKey(q.arg)) return {std::monostate{}};
            return {std::int64_t(harness_.store().getInt(q.arg))};
        case QueryKind::Text: {
            GameObject& o = object(q.arg);
            return {need(o, o.getInChildren<Text>(), qn, "Text (on itself or a child)").text};
        }
        case QueryKind::Active: return {object(q.arg).activeInHierarchy()};
        case QueryKind::Pos: return xyz(object(q.arg).position());
        case QueryKind::Sprite: {
            GameObject& o = object(q.arg);
            if (auto* sr = o.get<SpriteRenderer>()) return {sr->sprite};
            return {need(o, o.get<Image>(), qn, "SpriteRenderer or Image").sprite};
        }
        case QueryKind::Fill: {
            GameObject& o = object(q.arg);
            return {double(need(o, o.get<Image>(), qn, "Image").fillAmount())};
        }
        case QueryKind::Alpha: {
            GameObject& o = object(q.arg);
            return {double(need(o, o.get<Image>(), qn, "Image").alpha())};
        }
        case QueryKind::Interactable: {
            GameObject& o = object(q.arg);
            return {need(o, o.get<Button>(), qn, "Button").interactable};
        }
        case QueryKind::TapEnabled: {
            GameObject& o = object(q.arg);
            return {need(o, o.get<TapTarget>(), qn, "TapTarget").enabled};
        }
        case QueryKind::Tag: return {object(q.arg).tag()};
        case QueryKind::Copies: {
            const int n = e.copies(q.arg);
            // Copies are counted by the original's name; a name with neither is a typo.
            if (n == 0) object(q.arg);
            return {std::int64_t(n)};
        }
        case QueryKind::TimeScale: return {double(e.timeScale())};
        case QueryKind::Camera:
            // Without a scene there is no camera to describe, so this becomes a script error
            // before mainCamera is called.
            if (e.sceneObjects().empty()) throw ScriptFault("camera: no scene is loaded");
            return xyz(e.mainCamera().position());
        case QueryKind::Quit: return {e.quitRequested()};
        case QueryKind::Log: return lines(harness_.log().take());
        case QueryKind::Events: return lines(harness_.events().take());
    }
    throw ScriptFault("unknown query");
}

// Applies one action to the harness or its engine. Expect does nothing here, because step
// evaluates it; its lambda is needed for the visit to compile.
void Runner::execute(const Action& action) {
    Engine& e = harness_.engine();
    std::visit(
        Overload{
            [&](const cmd::StoreSet& c) { harness_.store().setInt(c.key, c.value); },
            [&](const cmd::StoreDel& c) { harness_.store().deleteKey(c.key); },
            [&](const cmd::StoreClear&) { harness_.store().deleteAll(); },
            [&](const cmd::Seed& c) { harness_.random().seed(c.value); },
            [&](const cmd::Draw& c) {
                // The values are queued in the order in which the script lists them.
                for (double v : c.values) harness_.random().queue(v);
            },
            [&](const cmd::Platform& c) { e.platform().android = c.android; },
            [&](const cmd::SetWiring& c) { e.sceneOptions().wiring = c.wiring; },
            [&](const cmd::Load& c) {
                if (!e.sceneExists(c.scene)) throw ScriptFault(fmt::format("no scene named {}", quoted(c.scene)));
                harness_.load(c.scene);
            },
            [&](const cmd::Frame& c) { harness_.frame(c.dt); },
            [&](const cmd::Run& c) { harness_.run(c.seconds, c.dt); },
            [&](const cmd::Tap& c) {
                // The returned object isn't used. The call makes a misspelt name a script error
                // before the tap is sent.
                object(c.name);
                e.tap(c.name);
            },
            [&](const cmd::Click& c) {
                object(c.name);
                e.click(c.name);
            },
            [&](const cmd::Select& c) { e.setSelected(c.name ? &object(*c.name) : nullptr); },
            [&](const cmd::Back&) { e.pressBack(); },
            [&](const cmd::Pause& c) { e.setPaused(c.paused); },
            [&](const cmd::AdReady& c) { harness_.ads().notifyReady(c.placement); },
            [&](const cmd::AdFinish& c) { harness_.ads().notifyFinished(c.placement, c.result); },
            [&](const cmd::AdError& c) { harness_.ads().notifyError(c.message); },
            [&](const cmd::Print& c) {
                const std::string text = formatValue(c.query.kind, query(c.query));
                // An empty list prints no line at all, whereas an empty text prints a blank one.
                const bool lineList = shapeOf(c.query.kind) == Shape::Lines;
                if (!lineList || !text.empty()) out_ << text << '\n';
            },
            [&](const cmd::Expect&) {},
        },
        action);
}

// Runs one command and converts exceptions derived from std::exception into an Outcome, so a
// failure in the game ends the script with a message.
Outcome Runner::step(const Command& c) {
    try {
        if (auto* x = std::get_if<cmd::Expect>(&c.action)) {
            Value found = query(x->query);
            if (!matches(x->expected, found))
                return {kExitExpectFailed, c.line,
                        fmt::format("expect failed: {}\n{}\n{}", c.source,
                                    field("expected", describe(x->query.kind, x->expected)),
                                    field("found", describe(x->query.kind, found)))};
        } else {
            execute(c.action);
        }
    } catch (const ScriptFault& f) {
        // Comes before the general handler, which would also accept a ScriptFault and blame the
        // game for it.
        return {kExitScriptError, c.line, fmt::format("{}: {}", c.source, f.what())};
    } catch (const std::exception& ex) {
        return {kExitScriptError, c.line, fmt::format("{}: the game failed: {}", c.source, ex.what())};
    }
    // A queued draw is checked by the draw that takes it, which may be in any command that
    // runs the game.
    if (const std::string& err = harness_.random().error(); !err.empty())
        return {kExitScriptError, c.line, fmt::format("{}: {}", c.source, err)};
    return {};
}

Outcome Runner::run(const std::vector<Command>& commands) {
    for (auto& c : commands) {
        Outcome o = step(c);
        if (o.code != kExitOk) return o;
    }
    return {};
}

// Parses, runs and reports. Output of `print` goes to out; the one diagnostic, in the form
// name:line: message, goes to err.
int runScript(std::string_view script, std::string_view name, const SceneRegistry& scenes,
              std::ostream& out, std::ostream& err) {
    ParseResult parsed = parse(script);
    if (!parsed.ok()) {
        err << name << ':' << parsed.error->line << ": " << parsed.error->message << '\n';
        return kExitScriptError;
    }
    Runner runner(scenes, out);
    const Outcome o = runner.run(parsed.commands);
    // Flushed before the diagnostic is written, so that on a shared terminal the printed lines
    // appear ahead of the error that followed them.
    out.flush();
    if (o.code != kExitOk) err << name << ':' << o.line << ": " << o.message << '\n';
    return o.code;
}

namespace {

// Appends the rest of the stream to text, up to 16384 bytes at a time. fread returns 0 both at the
// end and on an error, so ferror decides which it was.
bool readAll(std::FILE* f, std::string& text) {
    char buf[1 << 14];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return !std::ferror(f);
}

}  // namespace

// Takes exactly one argument. Requested help goes to standard output with exit code 0; a wrong
// call prints the same text to standard error and returns 2, like a script error.
int simMain(int argc, char** argv, const SceneRegistry& scenes) {
    const char* usage =
        "usage: numblaze-sim SCRIPT   run a scenario script (- reads standard input)\n"
        "exit: 0 every expect held, 1 an expect failed, 2 a script error\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << usage;
        return kExitOk;
    }
    if (argc != 2) {
        std::cerr << usage;
        return kExitScriptError;
    }
    const std::string path = argv[1];
    std::string text;
    std::string name;
    if (path == "-") {
        name = "<stdin>";
        if (!readAll(stdin, text)) {
            std::cerr << "numblaze-sim: cannot read the script from standard input: "
                      << std::strerror(errno) << '\n';
            return kExitScriptError;
        }
    } else {
        name = path;
        // Opened in binary mode so the bytes arrive unchanged; parse deals with carriage returns
        // itself.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        bool ok = f != nullptr;
        if (ok) ok = readAll(f, text);
        // Saved before fclose, which may overwrite errno and so spoil the reason given below.
        const int saved = errno;
        if (f) std::fclose(f);
        if (!ok) {
            std::cerr << "numblaze-sim: cannot read script " << quoted(path) << ": "
                      << std::strerror(saved) << '\n';
            return kExitScriptError;
        }
    }
    return runScript(text, name, scenes, std::cout, std::cerr);
}

}  // namespace nb::scenario
