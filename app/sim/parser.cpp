/*
 * Turns the text of a scenario script into a list of typed commands without running anything.
 * parse cuts the script into lines, the tokenizer cuts each line into tokens, and parseCommand
 * reads them through an Args cursor into one Action. Helpers report a bad line by throwing
 * ParseFail, which parse catches and returns as a Diagnostic with the line number. The first bad
 * line ends the parse, so names, ranges and argument counts are checked here and not when the
 * script runs.
 */
#include "app/sim/parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "app/sim/tokenizer.h"
#include "platform/text.h"

namespace nb::scenario {

namespace {

// Thrown while parsing one line; parse() adds the line number.
struct ParseFail {
    std::string message;
};

// std::from_chars takes no leading plus, so a single one is dropped first; \"+-5\" and \"++5\"
// keep theirs and fail. The whole text must be used up, which refuses \"1.5x\", and the finite
// check refuses \"inf\" and \"nan\", which from_chars accepts.
std::optional<double> toReal(std::string_view s) {
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Follows the same plus rule as toReal. \"1.0\" is refused because \".0\" is left over, and a
// number beyond 64 bits because from_chars reports it out of range.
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
    // Starts at token 1, since token 0 is the command's own name. The tokens are held by reference
    // and must outlive this object.
    Args(const std::vector<Token>& tokens, std::string command)
        : tokens_(tokens), pos_(1), command_(std::move(command)) {}

    bool empty() const { return pos_ >= tokens_.size(); }
    // Cannot wrap below zero: there is at least the command token, and next() refuses to step past
    // the end.
    std::size_t left() const { return tokens_.size() - pos_; }
    // Call only when empty() is false; there is no check here.
    const Token& peek() const { return tokens_[pos_]; }
    // `what` completes the message when the line ends too early, so it is worded to follow
    // \"needs\".
    const Token& next(std::string_view what) {
        if (empty()) throw ParseFail{fmt::format("{} needs {}", command_, what)};
        return tokens_[pos_++];
    }
    // One of the listed bare words.
    std::string_view word(std::string_view what, std::initializer_list<std::string_view> choices) {
        const Token& t = next(what);
        // A quoted token never matches, even with the same letters. The result is the caller's own
        // literal, not a view of the token.
        for (auto c : choices)
            if (!t.quoted && t.text == c) return c;
        throw ParseFail{fmt::format("{}: expected {}, found {}", command_, what, unparse(t))};
    }
    double real(std::string_view what) {
        const Token& t = next(what);
        if (auto v = toReal(t.text)) return *v;
        throw ParseFail{fmt::format("{}: bad number {} (expected {})", command_, unparse(t), what)};
    }
    std::int64_t integer(std::string_view what, std::int64_t lo, std::int64_t hi) {
        const Token& t = next(what);
        auto v = toInt(t.text);
        if (!v) throw ParseFail{fmt::format("{}: bad number {} (expected {})", command_, unparse(t), what)};
        // Parsing in 64 bits first lets a 32-bit limit be checked before the caller narrows the
        // value: 3000000000 parses, then fails against INT32_MAX instead of wrapping.
        if (*v < lo || *v > hi)
            throw ParseFail{fmt::format("{}: {} is out of range for {} ({} to {})", command_,
                                        unparse(t), what, lo, hi)};
        return *v;
    }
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

// Reads a query name and, for the kinds that take one, its argument. `expectForm` is set for
// expect, where a = follows the query.
Query parseQuery(Args& a, bool expectForm) {
    const Token& name = a.next("a query");
    auto kind = queryKind(name.text);
    if (!kind || name.quoted) throw ParseFail{fmt::format("unknown query {}", unparse(name))};
    Query q{*kind, {}};
    if (const char* what = queryArgument(*kind)) {
        // In an expect line a bare = at this place means the argument was left out; without the
        // test it would be swallowed as the argument. A quoted \"=\" still counts as one.
        if (a.empty() || (expectForm && !a.peek().quoted && a.peek().text == "="))
            throw ParseFail{fmt::format("{} {} needs {}", a.command(), name.text, what)};
        q.arg = a.next(what).text;
        // optionValues is empty for a name it does not know, so a misspelt option fails while
        // parsing.
        if (*kind == QueryKind::Option && optionValues(q.arg).empty())
            throw ParseFail{fmt::format("{} option: unknown option {}", a.command(), quoted(q.arg))};
    }
    return q;
}

// Reads the values after =, as many and of such types as the query's shape asks for, and uses up
// the rest of the line.
Value parseExpected(Args& a, QueryKind kind) {
    const Shape shape = shapeOf(kind);
    const std::string_view query = queryName(kind);
    Value v;
    if (shape == Shape::Lines) {
        while (!a.empty()) v.emplace_back(a.next("a line").text);
        return v;
    }
    const std::size_t want = shape == Shape::Xyz ? 3 : shape == Shape::Xy ? 2 : 1;
    // Checked before any value is read, so the peek below has a token to look at and nothing is
    // left over afterwards.
    if (a.left() != want)
        throw ParseFail{fmt::format("expect {} needs {} value{} after =, found {}{}", query, want,
                                    want == 1 ? "" : "s", a.left(),
                                    shape == Shape::Text && a.left() > 1 ? " (quote a value with spaces)" : "")};
    switch (shape) {
        case Shape::Text: v.emplace_back(a.next("a value").text); break;
        case Shape::StoreInt: {
            const Token& t = a.peek();
            if (t.text == "missing") {
                a.next("a value");
                // An empty alternative stands for a key that is not stored, which keeps it apart
                // from a stored 0.
                v.emplace_back(std::monostate{});
            } else {
                v.emplace_back(a.integer("an integer or missing", INT32_MIN, INT32_MAX));
            }
            break;
        }
        case Shape::Bool: v.emplace_back(a.word("true or false", {"true", "false"}) == "true"); break;
        case Shape::Real: v.emplace_back(a.real("a number")); break;
        case Shape::Int: v.emplace_back(a.integer("an integer", 0, INT32_MAX)); break;
        case Shape::Xy:
            for (int i = 0; i < 2; ++i) v.emplace_back(a.real("x y"));
            break;
        case Shape::Xyz:
            for (int i = 0; i < 3; ++i) v.emplace_back(a.real("x y z"));
            break;
        // Already returned above; listed so that the switch names this shape too.
        case Shape::Lines: break;
    }
    return v;
}

Action parseCommand(const std::vector<Token>& tokens) {
    const Token& head = tokens.front();
    const std::string& name = head.text;
    Args a(tokens, name);
    // The action is built before this body runs, so its arguments have been read by the time end()
    // looks for surplus ones.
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
            // The cast loses nothing, as integer() has already held the value to 32 bits.
            return done(cmd::StoreSet{std::move(key), std::int32_t(value)});
        }
        if (sub == "del") return done(cmd::StoreDel{a.next("a key").text});
        return done(cmd::StoreClear{});
    }
    if (name == "seed") return done(cmd::Seed{std::uint32_t(a.integer("a seed", 0, UINT32_MAX))});
    if (name == "date") {
        const Token& t = a.next("a date, YYYY-MM-DD");
        const auto d = LocalDate::parse(t.text);
        if (!d || t.quoted)
            throw ParseFail{fmt::format("date: {} is not a date written YYYY-MM-DD (1970 to 9999)", unparse(t))};
        return done(cmd::SetDate{*d});
    }
    if (name == "history") {
        if (a.word("add or clear", {"add", "clear"}) == "clear") return done(cmd::HistoryClear{});
        cmd::HistoryAdd h;
        // word() lets only these three names through, and the dereference relies on kindNamed
        // knowing each of them.
        h.kind = *kindNamed(a.word("run, practice or daily", {"run", "practice", "daily"}));
        h.mode = a.next("a mode").text;
        h.score = std::int32_t(a.integer("a score", INT32_MIN, INT32_MAX));
        const Token& marks = a.next("the marks, one of R, W and T a question");
        if (marks.text.empty() || marks.text.size() > 10000 || marks.text.find_first_not_of("RWT") != std::string::npos)
            throw ParseFail{fmt::format("history: {} are no marks (R right, W wrong, T time-out, one a question)",
                                        unparse(marks))};
        h.marks = marks.text;
        // Read outside the loop so that at least one time is required. Each may be up to
        // 86,400,000 ms, which is 24 hours.
        h.timesMs.push_back(std::int32_t(a.integer("a time in milliseconds", 0, 86'400'000)));
        while (!a.empty()) h.timesMs.push_back(std::int32_t(a.integer("a time in milliseconds", 0, 86'400'000)));
        // Fewer times than marks are allowed: RRW takes one, two or three times, and a fourth is
        // refused.
        if (h.timesMs.size() > h.marks.size())
            throw ParseFail{fmt::format("history: {} times for {} questions", h.timesMs.size(), h.marks.size())};
        // Needs no done(), since the loop above ran until the line was empty.
        return h;
    }
    if (name == "draw") {
        cmd::Draw d;
        // The first value stands apart from the loop so that a bare draw is an error.
        d.values.push_back(a.real("at least one value"));
        while (!a.empty()) d.values.push_back(a.real("a value"));
        return d;
    }
    if (name == "platform")
        return done(cmd::Platform{a.word("android or desktop", {"android", "desktop"}) == "android"});
    if (name == "wiring")
        return done(cmd::SetWiring{a.word("tap or button", {"tap", "button"}) == "tap" ? Wiring::Tap
                                                                                       : Wiring::Button});
    if (name == "option") {
        const Token& option = a.next("an option name and a value");
        if (option.quoted || optionValues(option.text).empty()) {
            std::string names;
            for (auto n : kOptionNames) names += (names.empty() ? "" : ", ") + std::string(n);
            throw ParseFail{fmt::format("option: unknown option {} (the options are {})", unparse(option), names)};
        }
        const Token& value = a.next(fmt::format("a value ({})", optionValues(option.text)));
        PlayerOptions probe;
        // Tries the value on a throwaway PlayerOptions to learn whether setOption accepts it; the
        // command itself carries only the two texts.
        if (value.quoted || !setOption(probe, option.text, value.text))
            throw ParseFail{fmt::format("option {}: expected {}, found {}", option.text,
                                        optionValues(option.text), unparse(value))};
        return done(cmd::SetOption{option.text, value.text});
    }
    if (name == "load") return done(cmd::Load{a.next("a scene name").text});
    if (name == "frame") {
        double dt = 1.0 / 60.0;
        if (!a.empty()) {
            dt = a.real("a frame delta in seconds");
            // Zero is allowed here, unlike in run, where the delta is a divisor.
            if (dt < 0) throw ParseFail{"frame: the delta must not be negative"};
        }
        return done(cmd::Frame{dt});
    }
    if (name == "run") {
        const double seconds = a.real("a number of seconds");
        double dt = 1.0 / 60.0;
        if (!a.empty()) dt = a.real("a frame delta in seconds");
        if (seconds < 0) throw ParseFail{"run: the seconds must not be negative"};
        // Must come before the division below, which would otherwise divide by zero.
        if (!(dt > 0)) throw ParseFail{"run: the frame delta must be positive"};
        // Bounds the work of one line by its frame count: 2 seconds at 0.5 make 4 frames. A delta
        // so small that the quotient becomes infinite is over the limit as well.
        if (seconds / dt > kMaxRunFrames)
            throw ParseFail{fmt::format("run: more than {} frames", formatReal(kMaxRunFrames))};
        return done(cmd::Run{seconds, dt});
    }
    if (name == "tap") return done(cmd::Tap{a.next("an object name").text});
    if (name == "click") return done(cmd::Click{a.next("an object name").text});
    if (name == "select") {
        const Token& t = a.next("an object name or none");
        // Only the bare word clears the selection; a quoted \"none\" selects an object of that
        // name.
        if (!t.quoted && t.text == "none") return done(cmd::Select{std::nullopt});
        return done(cmd::Select{t.text});
    }
    if (name == "back") return done(cmd::Back{});
    if (name == "press" || name == "move" || name == "release") {
        const float x = float(a.real("x and y in reference units"));
        const float y = float(a.real("x and y in reference units"));
        const auto phase = name == "press"  ? cmd::Pointer::Press
                           : name == "move" ? cmd::Pointer::Move
                                            : cmd::Pointer::Release;
        return done(cmd::Pointer{phase, {x, y}});
    }
    // Both words make the same action, and the flag tells them apart.
    if (name == "pause") return done(cmd::Pause{true});
    if (name == "resume") return done(cmd::Pause{false});
    if (name == "ad") {
        auto sub = a.word("ready, finish or error", {"ready", "finish", "error"});
        if (sub == "ready") return done(cmd::AdReady{a.next("a placement").text});
        if (sub == "error") return done(cmd::AdError{a.next("a message").text});
        // Read in a statement of its own, before the outcome, because the arguments must be taken
        // in the order they are written.
        std::string placement = a.next("a placement and an outcome").text;
        auto outcome = a.word("watched, skipped or failed", {"watched", "skipped", "failed"});
        const ShowResult r = outcome == "watched"   ? ShowResult::Finished
                             : outcome == "skipped" ? ShowResult::Skipped
                                                    : ShowResult::Failed;
        return done(cmd::AdFinish{std::move(placement), r});
    }
    if (name == "print") return done(cmd::Print{parseQuery(a, false)});
    if (name == "expect") {
        Query q = parseQuery(a, true);
        const Token& eq = a.next("= and the expected value");
        if (eq.quoted || eq.text != "=")
            throw ParseFail{fmt::format("expect {}: expected = after the query, found {}",
                                        queryName(q.kind), unparse(eq))};
        Value v = parseExpected(a, q.kind);
        // Skips done() because parseExpected leaves no token behind for any shape.
        return cmd::Expect{std::move(q), std::move(v)};
    }
    throw ParseFail{fmt::format("unknown command {}", unparse(head))};
}

// Joins the tokens with single spaces, so the command text kept for later does not show the
// script's own spacing.
std::string rebuild(const std::vector<Token>& tokens) {
    std::string s;
    for (auto& t : tokens) {
        if (!s.empty()) s += ' ';
        s += unparse(t);
    }
    return s;
}

}  // namespace

// On an error the result still holds the commands read before the bad line, so look at the error
// first.
ParseResult parse(std::string_view script) {
    ParseResult r;
    int line = 0;
    std::size_t pos = 0;
    // The <= gives an empty script one pass and a final newline one more, empty line. The last
    // line sets pos to size + 1, which ends the loop.
    while (pos <= script.size()) {
        const std::size_t nl = script.find('\n', pos);
        std::string_view text = script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
        ++line;
        // Drops a UTF-8 byte order mark, which would otherwise become part of the first command's
        // name.
        if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        // Lines ending in CRLF would otherwise carry the carriage return into their last token.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        auto tk = tokenize(text);
        if (!tk.ok()) {
            r.error = Diagnostic{line, escapeControls(tk.error)};
            return r;
        }
        // Lines without tokens give no command but have been counted, so later line numbers still
        // match the script.
        if (tk.tokens.empty()) continue;
        try {
            Action act = parseCommand(tk.tokens);
            r.commands.push_back(Command{line, rebuild(tk.tokens), std::move(act)});
        } catch (const ParseFail& f) {
            // Messages quote text from the script, so control characters are escaped before they
            // can reach a terminal.
            r.error = Diagnostic{line, escapeControls(f.message)};
            return r;
        }
    }
    return r;
}

}  // namespace nb::scenario
