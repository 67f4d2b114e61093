/*
 * Feeds short scripts to the scenario runner and checks exit codes, printed output and error text
 * against the probe scenes. The tests climb in layers: tokens, parsed commands, whole scripts,
 * then a runner stepped by hand and the formatting functions. Each whole-script run gets its own
 * registry and streams, so state passes only between the lines of one script. Within a script,
 * taps and clicks wait for the next frame, and reading the log or the events empties them, which
 * is why many scripts open with `load`, `frame` and `print log`.
 */
#include "app/sim/scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/scenario/probe_scene.h"

namespace nb::scenario {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs a script from a clean start. The script name given here, t.nbs, is the prefix the error
// tests look for in front of the line number.
Result runText(std::string_view script) {
    SceneRegistry scenes;
    registerProbeScenes(scenes);
    std::ostringstream out, err;
    const int code = runScript(script, "t.nbs", scenes, out, err);
    return {code, out.str(), err.str()};
}

// Runs a script that must pass and returns what it printed.
std::string passing(std::string_view script) {
    // These are EXPECT checks because the function returns a value, and gtest's ASSERT macros need
    // a void function. After a failure the output is still returned, and the script's own error
    // text is shown with the exit code.
    Result r = runText(script);
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

// The second member records whether the token was quoted. The parser needs it: a bare none clears
// the selection, while a quoted one names an object.
Token bare(std::string s) { return {std::move(s), false}; }
Token q(std::string s) { return {std::move(s), true}; }

// ---------------------------------------------------------------- tokenizer

TEST(Tokenize, SplitsQuotesEscapesAndComments) {
    struct Case {
        std::string line;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"load \"New Scene 4\"", {bare("load"), q("New Scene 4")}},
        {"  a \t b\tc  ", {bare("a"), bare("b"), bare("c")}},
        {"", {}},
        {"   \t ", {}},
        {"# only a comment", {}},
        {"x # comment with \"unterminated quote", {bare("x")}},
        {"abc#def", {bare("abc")}},
        {"\"a\\\"b\\\\c\\nd\"", {q("a\"b\\c\nd")}},
        {"\"\"", {q("")}},
        {"\"#not a comment\" y", {q("#not a comment"), bare("y")}},
        {"\"a\"#c", {q("a")}},
        {"\"tab\tinside\"", {q("tab\tinside")}},
        {"se\\nCounter C:\\x", {bare("se\\nCounter"), bare("C:\\x")}},
        {"expect text X = 7\r", {bare("expect"), bare("text"), bare("X"), bare("="), bare("7")}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = tokenize(c.line);
        // A failed ASSERT leaves the whole test, so later rows are not tried; the trace above it
        // names the row that failed.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.tokens, c.tokens);
        // What unparse writes reads back as the same tokens.
        std::string again;
        // The space after each token keeps neighbours apart when the text is read again; the one
        // left at the end is skipped as whitespace.
        for (auto& t : r.tokens) again += unparse(t) + " ";
        EXPECT_EQ(tokenize(again).tokens, c.tokens);
    }
}

TEST(Tokenize, RejectsMalformedLines) {
    struct Case {
        std::string line;
        std::string error;
    };
    // In the second row the backslash is the last character, so the line counts as an unterminated
    // quote and not as a bad escape. In the fourth, the control byte after the backslash is
    // reported by its hex code, which keeps the raw byte out of the message.
    const Case cases[] = {
        {"load \"Probe", "unterminated quote"},
        {"load \"Probe\\", "unterminated quote"},
        {"x \"a\\tb\"", "unknown escape \\t"},
        {"x \"a\\\x01\"", "unknown escape \\ followed by byte 0x01"},
        {"ab\"c\"", "a quote inside a token"},
        {"\"a\"b", "text right after a closing quote"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = tokenize(c.line);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // An error leaves no tokens at all, not even the good ones before it: `load` is dropped
        // along with the broken quote that follows.
        EXPECT_TRUE(r.tokens.empty());
    }
}

// A token that was quoted stays quoted even when it need not be, because the quotes can carry
// meaning. A bare one gains quotes only if it would otherwise read back differently: with a space
// it would split, empty it would vanish, and with # it would be cut short.
TEST(Tokenize, UnparseQuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(unparse(bare("Right")), "Right");
    EXPECT_EQ(unparse(q("Right")), "\"Right\"");
    EXPECT_EQ(unparse(bare("two words")), "\"two words\"");
    EXPECT_EQ(unparse(bare("")), "\"\"");
    EXPECT_EQ(unparse(bare("a#b")), "\"a#b\"");
    EXPECT_EQ(unparse(bare("a\\nb")), "a\\nb");  // a backslash is plain in a bare token
}

// ---------------------------------------------------------------- parser

TEST(Parse, ProducesTypedCommandsWithTheirLines) {
    const auto r = parse(
        "# set up\n"
        "\n"
        "store set Counter -5   # trailing comment\r\n"
        "frame\n"
        "run 2 0.5\n"
        "draw 0 1.5 -2 +3\n"
        "select none\n"
        "select \"none\"\n"
        "ad finish rewardedVideo watched\n"
        "expect pos die = 1 2.5 -3\n"
        "expect store Counter = missing\n"
        "expect log =\n"
        "expect text \"=\" = \"a b\"\n"
        "seed 4294967295\n"
        "date 2028-02-29\n");
    ASSERT_TRUE(r.ok()) << r.error->message;
    // This stops the test if the count is wrong, since the checks below index into the commands.
    ASSERT_EQ(r.commands.size(), 13u);
    std::vector<int> lines;
    for (auto& c : r.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // The source text kept for messages has lost the comment, the spaces before it and the
    // carriage return.
    EXPECT_EQ(r.commands[0].source, "store set Counter -5");

    auto& set = std::get<cmd::StoreSet>(r.commands[0].action);
    EXPECT_EQ(set.key, "Counter");
    EXPECT_EQ(set.value, -5);
    // A `frame` without a number lasts a sixtieth of a second.
    EXPECT_DOUBLE_EQ(std::get<cmd::Frame>(r.commands[1].action).dt, 1.0 / 60.0);
    auto& run = std::get<cmd::Run>(r.commands[2].action);
    EXPECT_EQ(run.seconds, 2);
    EXPECT_EQ(run.dt, 0.5);
    EXPECT_EQ(std::get<cmd::Draw>(r.commands[3].action).values, (std::vector<double>{0, 1.5, -2, 3}));
    // Bare none gives a command without a name, which clears the selection; the quoted one on the
    // next line is an object called none.
    EXPECT_FALSE(std::get<cmd::Select>(r.commands[4].action).name.has_value());
    EXPECT_EQ(std::get<cmd::Select>(r.commands[5].action).name, "none");
    EXPECT_EQ(std::get<cmd::AdFinish>(r.commands[6].action).result, ShowResult::Finished);
    auto& pos = std::get<cmd::Expect>(r.commands[7].action);
    EXPECT_EQ(pos.query.kind, QueryKind::Pos);
    EXPECT_EQ(pos.query.arg, "die");
    // The 1 in the script becomes a real because the query yields reals. Kept as an integer it
    // could never match, since values of different kinds do not compare equal.
    EXPECT_EQ(pos.expected, (Value{1.0, 2.5, -3.0}));
    EXPECT_EQ(std::get<cmd::Expect>(r.commands[8].action).expected, (Value{std::monostate{}}));
    // Nothing after the = is a valid expectation for the log: an empty list, meaning no lines.
    EXPECT_TRUE(std::get<cmd::Expect>(r.commands[9].action).expected.empty());
    auto& text = std::get<cmd::Expect>(r.commands[10].action);
    // Quoted, the = is an object name. Only the bare one after it separates the query from the
    // expected value.
    EXPECT_EQ(text.query.arg, "=");
    EXPECT_EQ(text.expected, (Value{std::string("a b")}));
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value, so a seed must not pass through a
    // signed 32-bit integer.
    EXPECT_EQ(std::get<cmd::Seed>(r.commands[11].action).value, 4294967295u);
    // 2028 is a leap year, so 29 February exists; the same day in 2027 is among the script errors
    // further down.
    EXPECT_EQ(std::get<cmd::SetDate>(r.commands[12].action).date, (LocalDate{2028, 2, 29}));
}

TEST(Parse, HistoryPlaysTakeTheirLastTimeForTheQuestionsLeft) {
    const auto r = parse("history add run Add 12 RRWT 900 1200\nhistory add daily Daily 1 R 0\nhistory clear\n");
    ASSERT_TRUE(r.ok()) << r.error->message;
    const auto& run = std::get<cmd::HistoryAdd>(r.commands[0].action);
    EXPECT_EQ(run.kind, PlayKind::Run);
    EXPECT_EQ(run.mode, "Add");
    EXPECT_EQ(run.score, 12);
    EXPECT_EQ(run.marks, "RRWT");
    // Four marks came with two times, and the command keeps just the two: a shorter list is
    // accepted and is not filled up at this point. The error cases cover the limits, which are at
    // least one time and no more times than marks.
    EXPECT_EQ(run.timesMs, (std::vector<std::int32_t>{900, 1200}));
    EXPECT_EQ(std::get<cmd::HistoryAdd>(r.commands[1].action).kind, PlayKind::Daily);
    EXPECT_TRUE(std::holds_alternative<cmd::HistoryClear>(r.commands[2].action));
}

TEST(Parse, AdOutcomesMapToShowResults) {
    const auto r = parse("ad finish p watched\nad finish p skipped\nad finish p failed\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::get<cmd::AdFinish>(r.commands[0].action).result, ShowResult::Finished);
    EXPECT_EQ(std::get<cmd::AdFinish>(r.commands[1].action).result, ShowResult::Skipped);
    EXPECT_EQ(std::get<cmd::AdFinish>(r.commands[2].action).result, ShowResult::Failed);
}

// Every script error exits 2 and names the script and the line.
TEST(ScriptErrors, ExitTwoNamingTheLine) {
    struct Case {
        const char* what;
        std::string script;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"unknown command", "frame\njump 3\n", 2, "unknown command jump"},
        {"quoted command word", "\"load\" Probe", 1, "unknown command \"load\""},
        {"missing argument", "store set Counter\n", 1, "store needs a 32-bit integer"},
        {"missing object name", "tap\n", 1, "tap needs an object name"},
        {"missing query argument", "expect text = 3\n", 1, "expect text needs an object name"},
        {"missing query", "print\n", 1, "print needs a query"},
        {"missing =", "expect scene\n", 1, "expect needs = and the expected value"},
        {"extra query argument", "expect scene Probe = Probe\n", 1, "expected = after the query, found Probe"},
        {"extra argument", "back now\n", 1, "back: unexpected argument now"},
        {"extra print argument", "print scene extra\n", 1, "unexpected argument extra"},
        {"bad number", "frame x\n", 1, "bad number x"},
        {"integer expected", "store set K 1.5\n", 1, "bad number 1.5"},
        {"integer out of range", "store set K 3000000000\n", 1, "out of range"},
        {"negative seed", "seed -1\n", 1, "out of range"},
        {"no date", "date\n", 1, "date needs a date, YYYY-MM-DD"},
        {"not a day", "date 2027-02-29\n", 1, "date: 2027-02-29 is not a date written YYYY-MM-DD"},
        {"date in another form", "date 24/12/2026\n", 1, "is not a date written YYYY-MM-DD"},
        {"date and more", "date 2026-12-24 noon\n", 1, "date: unexpected argument noon"},
        {"history of no kind", "history add level Add 1 R 900\n", 1, "expected run, practice or daily, found level"},
        {"history without marks", "history add run Add 1\n", 1, "history needs the marks"},
        {"history's odd marks", "history add run Add 1 RXR 900\n", 1, "RXR are no marks"},
        {"history without a time", "history add run Add 1 RR\n", 1, "history needs a time in milliseconds"},
        {"history's extra times", "history add run Add 1 R 900 800\n", 1, "2 times for 1 questions"},
        {"history's negative time", "history add run Add 1 R -5\n", 1, "out of range"},
        {"not finite", "frame inf\n", 1, "bad number inf"},
        {"negative frame", "frame -0.1\n", 1, "must not be negative"},
        {"negative run", "run -1\n", 1, "must not be negative"},
        {"zero run delta", "run 1 0\n", 1, "must be positive"},
        {"endless run", "run 1e9\n", 1, "more than 1e+07 frames"},
        {"empty draw", "draw\n", 1, "draw needs at least one value"},
        {"bad draw value", "draw 1 two\n", 1, "bad number two"},
        {"bad expected real", "expect fill Panel = abc\n", 1, "bad number abc"},
        {"bad expected bool", "expect active title = yes\n", 1, "expected true or false, found yes"},
        {"bad expected store", "expect store K = lots\n", 1, "expected an integer or missing"},
        {"too few coordinates", "expect pos title = 1 2\n", 1, "needs 3 values after =, found 2"},
        {"too many screen coordinates", "expect screen title = 1 2 3\n", 1, "needs 2 values after =, found 3"},
        {"press without y", "press 10\n", 1, "press needs x and y in reference units"},
        {"bad release coordinate", "release 10 down\n", 1, "bad number down"},
        {"extra move argument", "move 1 2 3\n", 1, "move: unexpected argument 3"},
        {"unknown object on screen", "load Probe\nprint screen Nobody\n", 2, "no object named \"Nobody\""},
        {"unquoted spaces", "expect text title = a b\n", 1, "quote a value with spaces"},
        {"bad platform", "platform ios\n", 1, "expected android or desktop, found ios"},
        {"bad wiring", "wiring both\n", 1, "expected tap or button, found both"},
        {"bad ad outcome", "ad finish p maybe\n", 1, "expected watched, skipped or failed"},
        {"bad ad command", "ad open\n", 1, "expected ready, finish or error"},
        {"bad store command", "store get K\n", 1, "expected set, del or clear"},
        {"unterminated quote", "load Probe\nload \"Probe\n", 2, "unterminated quote"},
        {"unknown query", "print colour title\n", 1, "unknown query colour"},
        {"unknown query in expect", "expect size = 3\n", 1, "unknown query size"},
        {"unknown scene", "load Nowhere\n", 1, "no scene named \"Nowhere\""},
        {"unknown scene while loaded", "load Probe\nload Nowhere\n", 2, "no scene named \"Nowhere\""},
        {"unknown object to tap", "load Probe\ntap Nobody\n", 2, "no object named \"Nobody\" in scene \"Probe\""},
        {"unknown object to click", "load Probe\nclick Nobody\n", 2, "no object named \"Nobody\""},
        {"unknown object to select", "load Probe\nselect Nobody\n", 2, "no object named \"Nobody\""},
        {"unknown object in a query", "load Probe\nprint text Nobody\n", 2, "no object named \"Nobody\""},
        {"unknown object to count", "load Probe\nexpect copies Nobody = 0\n", 2, "no object named \"Nobody\""},
        {"object before any scene", "tap Right\n", 1, "no scene is loaded"},
        {"camera before any scene", "print camera\n", 1, "camera: no scene is loaded"},
        {"integer draw misfit at load", "draw 7\nload Probe\n", 2,
         "queued value 7 does not fit integer draw [0, 6)"},
        {"real draw misfit at a frame", "draw 0 5\nload Probe\nframe\n", 3,
         "queued value 5 does not fit real draw [-1, 1]"},
        {"misfit in a handler", "load Probe\nframe\ndraw 9\ntap Right\nframe\n", 5,
         "queued value 9 does not fit real draw [-2, 2]"},
        {"no Image", "load Probe\nprint fill title\n", 2, "fill: object \"title\" has no Image"},
        {"no Image for alpha", "load Probe\nexpect alpha title = 1\n", 2, "alpha: object \"title\" has no Image"},
        {"no Button", "load Probe\nprint interactable Right\n", 2, "object \"Right\" has no Button"},
        {"no TapTarget", "load Probe\nprint tapenabled onPlay\n", 2, "object \"onPlay\" has no TapTarget"},
        {"no Text", "load Probe\nprint text tapSound\n", 2, "object \"tapSound\" has no Text"},
        {"no renderer", "load Probe\nprint sprite title\n", 2, "has no SpriteRenderer or Image"},
        {"button wiring has no tap target", "wiring button\nload Probe\nprint tapenabled Answer\n", 3,
         "has no TapTarget"},
        // A script's control characters show escaped, never as themselves.
        {"escape sequence in a command", "\x1b[2Jjump\n", 1, "unknown command \\x1b[2Jjump"},
        {"escape sequence in a name", "load Probe\ntap \"\x1b]0;owned\x07\"\n", 2,
         "tap \"\\x1b]0;owned\\x07\": no object named \"\\x1b]0;owned\\x07\""},
        {"control byte in a bad number", "frame 1\x7f\n", 1, "bad number 1\\x7f"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = runText(c.script);
        EXPECT_EQ(r.code, kExitScriptError);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with script name and line.
        EXPECT_EQ(r.err.rfind("t.nbs:" + std::to_string(c.line) + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The last character is left out because the message ends with a newline. If the text is
        // empty the length wraps round, but substr clamps it and the loop has nothing to visit.
        for (char ch : r.err.substr(0, r.err.size() - 1))
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) << "raw byte " << int(ch);
    }
}

TEST(ScriptErrors, ParseErrorsStopTheScriptBeforeItRuns) {
    Result r = runText("print scene\nstore set a 1\nprint store a\njump\n");
    EXPECT_EQ(r.code, kExitScriptError);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("t.nbs:4: unknown command jump"), std::string::npos) << r.err;
}

TEST(ScriptErrors, RuntimeErrorStopsAtItsLine) {
    Result r = runText("print store a\nload Nowhere\nprint store b\n");
    EXPECT_EQ(r.code, kExitScriptError);
    EXPECT_EQ(r.out, "missing\n");
    EXPECT_NE(r.err.find("t.nbs:2: load Nowhere: no scene named"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------- failed expects

TEST(ExpectFailure, ExitsOneWithLineCommandExpectedAndFound) {
    struct Case {
        const char* what;
        std::string script;
        std::string message;
    };
    // Some rows hold the full message and others only the values, since the check looks for a
    // substring. The alpha row is a near miss: 0.3335 is about 0.00017 from a third, beyond the
    // allowed 0.0001. Log lines and events are listed one to a line, and an empty list is spelled
    // out as (no lines).
    const Case cases[] = {
        {"integer", "store set a 3\nexpect store a = 4\n",
         "t.nbs:2: expect failed: expect store a = 4\n  expected: 4\n  found:    3\n"},
        {"missing key", "store set a 3\nexpect store b = 3\n",
         "t.nbs:2: expect failed: expect store b = 3\n  expected: 3\n  found:    missing\n"},
        {"text", "load Probe\nexpect text title = \"Hello there\"\n",
         "t.nbs:2: expect failed: expect text title = \"Hello there\"\n  expected: \"Hello there\"\n"
         "  found:    \"Hello\"\n"},
        {"boolean", "load Probe\nexpect active Hidden = true\n",
         "  expected: true\n  found:    false\n"},
        {"real beyond 1e-4", "load Probe\nexpect alpha Panel = 0.3335\n",
         "  expected: 0.3335\n  found:    0.333333\n"},
        {"position", "draw 3\nload Probe\nexpect pos title = 360 100 1\n",
         "  expected: 360 100 1\n  found:    360 100 0\n"},
        {"log lines", "load Probe\nframe\nexpect log = \"started on desktop\" \"more\"\n",
         "  expected:\n    \"started on desktop\"\n    \"more\"\n  found:\n    \"started on desktop\"\n"},
        {"no events", "load Probe\nexpect events = quit\n",
         "  expected:\n    \"quit\"\n  found:    (no lines)\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = runText(c.script);
        EXPECT_EQ(r.code, kExitExpectFailed);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(ExpectFailure, StopsAtTheFirstFailure) {
    Result r = runText("print store a\nexpect store a = 1\nprint store a\nexpect store a = 2\n");
    EXPECT_EQ(r.code, kExitExpectFailed);
    EXPECT_EQ(r.out, "missing\n");
    EXPECT_NE(r.err.find("t.nbs:2:"), std::string::npos);
    EXPECT_EQ(r.err.find("t.nbs:4:"), std::string::npos);
}

// ---------------------------------------------------------------- setting up

TEST(Commands, StoreSetDeleteAndClear) {
    // Score1 outlives the deletion of Counter, which shows that `del` touches one key. Only the
    // later `clear` makes it missing.
    EXPECT_EQ(passing("store set Counter 2\n"
                      "store set Score1 -7\n"
                      "print store Counter\n"
                      "expect store Score1 = -7\n"
                      "store del Counter\n"
                      "print store Counter\n"
                      "expect store Counter = missing\n"
                      "store clear\n"
                      "expect store Score1 = missing\n"),
              "2\nmissing\n");
}

TEST(Commands, DrawQueuesValuesInDrawOrder) {
    // awake: die face (integer); start: die x (real)
    EXPECT_EQ(passing("draw 4 -0.5\n"
                      "load Probe\n"
                      "expect sprite die = die4\n"
                      "frame\n"
                      "print pos die\n"),
              "-0.5 2 0\n");
    // Integer bounds: lo included, hi excluded; real bounds both included.
    passing("draw 0 1\nload Probe\nframe\nexpect sprite die = die0\nexpect pos die = 1 2 0\n");
    // 5 is the highest face a script can queue, since 6 lies outside the range; -1 is the lower
    // end of the real range.
    passing("draw 5 -1\nload Probe\nframe\nexpect sprite die = die5\nexpect pos die = -1 2 0\n");
}

TEST(Commands, SeedMakesUnqueuedDrawsRepeatable) {
    const std::string script = "seed 77\nload Probe\nframe\nprint sprite die\nprint pos die\n";
    const std::string first = passing(script);
    // Each call starts a new game, so equal output can come only from the seed and not from state
    // left behind.
    EXPECT_EQ(passing(script), first);
    // Some seed among a few gives a different die, so the seed is really used.
    bool differs = false;
    // Seeds 1 to 19 leave out 77, so the script is never compared with its own seed. The loop
    // stops at the first difference. One other seed alone could give the same face by chance,
    // which is why several are tried and the position is printed as well.
    for (int s = 1; s < 20 && !differs; ++s)
        differs = passing("seed " + std::to_string(s) + "\nload Probe\nframe\nprint sprite die\nprint pos die\n") !=
                  first;
    EXPECT_TRUE(differs);
}

TEST(Commands, PlatformIsWhatTheGameAsks) {
    // The scene asks for the platform in start, during the first frame, so the command has to come
    // before that frame. The last script shows that the latest setting wins.
    passing("load Probe\nframe\nexpect log = \"started on desktop\"\n");
    passing("platform android\nload Probe\nframe\nexpect log = \"started on android\"\n");
    passing("platform android\nplatform desktop\nload Probe\nframe\nexpect log = \"started on desktop\"\n");
}

TEST(Commands, WiringAppliesToScenesLoadedAfterIt) {
    // A `load` while a scene is up takes effect at the end of the next frame, so each reload needs
    // a `frame` before the new wiring can be seen. The one copy of the die proves that the button
    // runs the same handler a tap would.
    passing("load Probe\n"
            "expect tapenabled Answer = true\n"
            "wiring button\n"
            "expect tapenabled Answer = true\n"  // the loaded scene keeps its wiring
            "load Probe\n"
            "frame\n"
            "expect interactable Answer = true\n"
            "click Answer\n"
            "frame\n"
            "expect copies die = 1\n"
            "wiring tap\n"
            "load Probe\n"
            "frame\n"
            "expect tapenabled Answer = true\n");
}

// ---------------------------------------------------------------- driving

TEST(Commands, LoadBuildsAtOnceFirstThenAtTheEndOfTheNextFrame) {
    // The scene name is empty until something is loaded. The log is not part of a scene: the line
    // the first scene wrote can still be read after it has been replaced. The new scene starts one
    // frame later, since it was built only at the end of the frame before.
    passing("expect scene = \"\"\n"
            "load Probe\n"
            "expect scene = Probe\n"
            "expect text title = Hello\n"
            "load \"Second Scene\"\n"
            "expect scene = Probe\n"
            "frame\n"
            "expect scene = \"Second Scene\"\n"
            "expect text label = Two\n"
            "expect log = \"started on desktop\"\n"  // the old scene's frame ran
            "frame\n"
            "expect log = \"second started\"\n");
}

TEST(Commands, FrameAndRunAdvanceGameTime) {
    // "later" is scheduled 0.5 s after start.
    passing("load Probe\n"
            "frame 0.25\n"  // start runs, then the first 0.25 s
            "expect log = \"started on desktop\"\n"
            "frame 0.2\n"
            "expect text title = Hello\n"
            "run 0.5 0.25\n"  // two frames: 0.7, 0.95
            "expect log = later\n"
            "expect text title = Later\n");
    // Here the first frame adds a sixtieth, so after the `run` the time is about 0.267 and nothing
    // has fired; the last frame takes it to about 0.517.
    passing("load Probe\nframe\nrun 0.25 0.25\nexpect log = \"started on desktop\"\nframe 0.25\nexpect log = later\n");
}

TEST(Commands, TapFiresEnabledActiveTapTargetsInTheNextFrame) {
    // The three queued values are the die face, the die's x and the x of the copy. Zero copies
    // right after the `tap` shows that it only queues the input. The copy has die2 because it
    // takes over the sprite chosen in awake. The last part covers both refusals, a disabled target
    // and an inactive object, and neither leaves a log line, an event or a copy.
    passing("draw 2 0.5  1.5\n"
            "load Probe\n"
            "frame\n"
            "print log\n"
            "tap Right\n"
            "expect copies die = 0\n"
            "frame\n"
            "expect log = \"Right clicked\"\n"
            "expect events = \"sound tapSound\" shake\n"
            "expect copies die = 1\n"
            "expect pos \"die copy\" = 1.5 0 0\n"
            "expect sprite \"die copy\" = die2\n"
            "tap Off\n"     // disabled
            "tap Drawer\n"  // inactive
            "frame\n"
            "expect log =\n"
            "expect events =\n"
            "expect copies die = 1\n");
}

TEST(Commands, PressMoveAndReleaseTapOnlyWhenBothLandOnOneTarget) {
    // "Right" covers 80..280 x 940..1060; its tap target logs "Right clicked".
    passing("load Probe\n"
            "frame\n"
            "print log\n"
            "press 180 1000\n"
            "release 200 1010\n"
            "frame\n"
            "expect log = \"Right clicked\"\n"
            "press 180 1000\n"
            "frame\n"
            "expect log =\n"          // nothing at the press
            "release 180 1000\n"
            "frame\n"
            "expect log = \"Right clicked\"\n"
            "press 180 1000\n"
            "move 400 1000\n"         // off the target: the press is over
            "move 180 1000\n"
            "release 180 1000\n"
            "frame\n"
            "expect log =\n"
            "press 600 300\n"         // on nothing
            "move 180 1000\n"
            "release 180 1000\n"
            "frame\n"
            "expect log =\n"
            "release 180 1000\n"      // no press at all
            "frame\n"
            "expect log =\n");
}

TEST(Queries, DiceOnScreenAndScreenPositions) {
    // The face lies 1.5 right of the camera and 1.9 above it (2.5 less the camera's 0.6). At about
    // 118.52 units each, counted from the centre 360 640, that gives 360 + 177.78 = 537.78 and 640
    // - 225.19 = 414.81; y shrinks because it is measured downwards. Objects that are not in world
    // space report their position unchanged.
    EXPECT_EQ(passing("draw 3 0.25\n"
                      "load Probe\n"
                      "frame\n"
                      "print dice\n"
                      "print screen Right\n"
                      "print screen face\n"
                      "print screen title\n"),
              "1.5 2.5 4 0.9\n"    // the face the camera shows; the one far off is left out
              "180 1000\n"
              "537.778 414.815\n"  // through the camera: 118.5 reference units a world unit
              "360 100\n");
    // Each die is one text value with four numbers in it, hence the quotes, and it is compared as
    // text. The screen position is compared as two reals, so the rounded figures are close enough.
    passing("load Probe\n"
            "frame\n"
            "expect dice = \"1.5 2.5 4 0.9\"\n"
            "expect screen face = 537.778 414.815\n");
}

TEST(Commands, ClickSelectsAndFiresOnlyInteractableButtons) {
    // Clicking Locked moves the selection although the button is not interactable, and its own
    // handler line is absent. The handler of onPlay asks for another scene, but the selection
    // change is still logged because the old scene finishes its frame first.
    passing("load Probe\n"
            "frame\n"
            "print log\n"
            "click Locked\n"
            "frame\n"
            "expect log = \"selected Locked\"\n"
            "click onPlay\n"
            "frame\n"
            "expect log = play \"selected onPlay\"\n"  // the click comes before frame handlers

            "expect scene = \"Second Scene\"\n");
}

TEST(Commands, SelectSetsTheSelectionWithoutClicking) {
    // No frame runs between `select` and its effect on the selection itself, but the log line
    // needs one, since the scene notices changes in its update.
    passing("load Probe\n"
            "frame\n"
            "print log\n"
            "select title\n"
            "frame\n"
            "expect log = \"selected title\"\n"
            "select none\n"
            "frame\n"
            "expect log = \"selected none\"\n");
}

TEST(Commands, BackPauseAndResume) {
    // The back key is seen only when a frame runs, while `pause` and `resume` reach the scene at
    // once, with no frame between them and the expected log. The time scale stays at 0.5 after the
    // key is up.
    passing("load Probe\n"
            "frame\n"
            "print log\n"
            "expect timescale = 1\n"
            "back\n"
            "expect log =\n"
            "frame\n"
            "expect log = back\n"
            "expect timescale = 0.5\n"
            "frame\n"
            "expect log =\n"  // down in one frame only
            "pause\n"
            "resume\n"
            "expect log = paused resumed\n");
}

TEST(Commands, AdRequestsAndNotifications) {
    // The ad commands notify the listener at once, without a frame. The empty log after the second
    // click proves two things: the ad now counts as ready, and the selection did not change, as
    // onAds was selected already. That click registers the listener again, so one error gives two
    // lines. In the expected events, \\\" in this source is \" in the script, a quote inside a
    // quoted token.
    passing("load Probe\n"
            "frame\n"
            "print log\n"
            "click onAds\n"
            "frame\n"
            "expect events = \"ad init \\\"1234567\\\" test\" \"ad listener\" \"ad isready \\\"rewardedVideo\\\"\""
            " \"ad rewarded \\\"rewardedVideo\\\"\" \"ad hide top-left\" \"ad show smart\" \"ad interstitial\"\n"
            "expect log = \"not ready\" \"selected onAds\"\n"
            "ad ready rewardedVideo\n"
            "ad finish rewardedVideo watched\n"
            "ad finish rewardedVideo skipped\n"
            "ad finish rewardedVideo failed\n"
            "ad error \"no fill\"\n"
            "expect log = \"ad ready rewardedVideo\" \"ad finished rewardedVideo watched\""
            " \"ad finished rewardedVideo skipped\" \"ad finished rewardedVideo failed\" \"ad error no fill\"\n"
            "click onAds\n"
            "frame\n"
            "expect log =\n"  // ready since notified
            "print events\n"
            "ad error twice\n"
            "expect log = \"ad error twice\" \"ad error twice\"\n"  // registered twice
            // The listener goes with its scene.
            "load \"Second Scene\"\n"
            "frame\n"
            "print log\n"
            "ad error gone\n"
            "expect log =\n");
}

TEST(Commands, AndroidCallsAreEvents) {
    // The shared text is escaped three times over: by the event, by the script's quoting and by
    // this C++ literal. That is how one quote character grows into \\\\\\\" here. Objects passed
    // as arguments leave no trace in the event, so createChooser shows only its title and
    // startActivity shows nothing after its name.
    passing("load Probe\n"
            "frame\n"
            "click onShare\n"
            "frame\n"
            "expect events = \"android field android.content.Intent ACTION_SEND\""
            " \"android new android.content.Intent\""
            " \"android call setAction \\\"android.intent.action.SEND\\\"\""
            " \"android field android.content.Intent EXTRA_TEXT\""
            " \"android call putExtra \\\"android.intent.extra.TEXT\\\" \\\"Play \\\\\\\"Numblaze\\\\\\\"\\\\nnow\\\"\""
            " \"android activity\""
            " \"android static android.content.Intent createChooser \\\"Share\\\"\""
            " \"android call startActivity\"\n");
}

TEST(Commands, QuitIsAQueryAndAnEvent) {
    // Asking to quit does not end the script; the later queries still run and see the request both
    // as a flag and as an event.
    passing("load Probe\n"
            "frame\n"
            "expect quit = false\n"
            "click onQuit\n"
            "frame\n"
            "expect quit = true\n"
            "expect events = quit\n");
}

// ---------------------------------------------------------------- looking

TEST(Queries, PrintFormatsEveryKindOfValue) {
    // The second `print log` and the `print events` add nothing to the output: the first `print
    // log` has already taken the only line, and no service has been used. Panel has no text of its
    // own, so its caption's is printed, while Hidden is inactive only because of its parent.
    EXPECT_EQ(passing("draw 3 0.25\n"
                      "load Probe\n"
                      "frame\n"
                      "print scene\n"
                      "print store nothing\n"
                      "print text title\n"
                      "print text Panel\n"  // the label of a child
                      "print active title\n"
                      "print active Hidden\n"  // its parent is inactive
                      "print pos die\n"
                      "print sprite die\n"
                      "print sprite Panel\n"  // an image's sprite
                      "print fill Panel\n"
                      "print alpha Panel\n"
                      "print interactable onPlay\n"
                      "print interactable Locked\n"
                      "print tapenabled Right\n"
                      "print tapenabled Off\n"
                      "print tag Right\n"
                      "print tag title\n"
                      "print copies die\n"
                      "print timescale\n"
                      "print camera\n"
                      "print quit\n"
                      "print log\n"
                      "print log\n"
                      "print events\n"),
              "Probe\n"
              "missing\n"
              "Hello\n"
              "Inside\n"
              "true\n"
              "false\n"
              "0.25 2 0\n"
              "die3\n"
              "panelIcon\n"
              "0.25\n"
              "0.333333\n"
              "true\n"
              "false\n"
              "true\n"
              "false\n"
              "Right\n"
              "Untagged\n"
              "0\n"
              "1\n"
              "0 0.6 -10\n"
              "false\n"
              "started on desktop\n");
}

TEST(Queries, ExpectComparesRealsWithinATenThousandth) {
    // The differences here are about 0.000007, 0.00003 and 0.00005, all below the limit of 0.0001.
    passing("load Probe\n"
            "expect alpha Panel = 0.33334\n"
            "expect alpha Panel = 0.3333\n"
            "expect camera = 0 0.60005 -10\n"
            "expect fill Panel = 0.25\n");
    // This is off by 0.0002, twice the limit. It goes through runText because passing would report
    // the expected failure as an error of the test.
    EXPECT_EQ(runText("load Probe\nexpect fill Panel = 0.2502\n").code, kExitExpectFailed);
}

TEST(Queries, LogAndEventsHoldWhatCameSinceTheLastQuery) {
    // The `print events` throws away the events of the first two taps, so the next expect sees one
    // sound and one shake. Copies are counted from the scene and are not used up by a query, so
    // all three taps show at the end.
    passing("load Probe\n"
            "frame\n"
            "tap Right\n"
            "frame\n"
            "tap Right\n"
            "frame\n"
            "expect log = \"started on desktop\" \"Right clicked\" \"Right clicked\"\n"
            "expect log =\n"
            "print events\n"
            "tap Right\n"
            "frame\n"
            "expect events = \"sound tapSound\" shake\n"
            "expect log = \"Right clicked\"\n"
            "expect copies die = 3\n");
}

TEST(Queries, CopiesCountPerSceneLoad) {
    // The count belongs to the loaded scene: loading the same scene again builds it anew, without
    // the earlier copy.
    passing("load Probe\nframe\ntap Right\nframe\nexpect copies die = 1\n"
            "load Probe\nframe\nexpect copies die = 0\n");
}

// ---------------------------------------------------------------- runner API

TEST(Runner, StepsAndQueriesThroughTheLibrary) {
    SceneRegistry scenes;
    registerProbeScenes(scenes);
    std::ostringstream out;
    HarnessGame game(scenes);
    // The game and the stream are declared first, so they are still alive when the runner is
    // destroyed.
    Runner runner(game, out);
    const auto parsed = parse("load Probe\nframe\nprint text title\nexpect text title = Bye\n");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(runner.step(parsed.commands[0]).code, kExitOk);
    EXPECT_EQ(runner.step(parsed.commands[1]).code, kExitOk);
    EXPECT_EQ(runner.step(parsed.commands[2]).code, kExitOk);
    EXPECT_EQ(out.str(), "Hello\n");
    // A failed expectation comes back as an outcome with its line, not as an exception, and the
    // caller decides whether to go on. The query below still works after it.
    const Outcome failed = runner.step(parsed.commands[3]);
    EXPECT_EQ(failed.code, kExitExpectFailed);
    EXPECT_EQ(failed.line, 4);
    EXPECT_EQ(runner.query({QueryKind::Text, "title"}), (Value{std::string("Hello")}));
    EXPECT_EQ(game.harness().engine().sceneName(), "Probe");
    // A direct query has no script line to report, so asking for the fill of an object without an
    // Image throws instead.
    EXPECT_THROW(runner.query({QueryKind::Fill, "title"}), std::runtime_error);
}

TEST(Format, RealsHaveUpToSixSignificantDigits) {
    // Six digits hide binary rounding: 0.1 + 0.2 is slightly more than 0.3 and 0.6f slightly more
    // than 0.6, yet both print as written.
    EXPECT_EQ(formatReal(0.1 + 0.2), "0.3");
    EXPECT_EQ(formatReal(1.0 / 3.0), "0.333333");
    EXPECT_EQ(formatReal(123456789.0), "1.23457e+08");
    // Negative zero loses its sign, so a position that happens to land on it does not print as -0.
    EXPECT_EQ(formatReal(-0.0), "0");
    EXPECT_EQ(formatReal(double(0.6f)), "0.6");
    // Lines are joined by newlines and left unquoted, so a line with a space in it prints as it
    // is.
    EXPECT_EQ(formatValue(QueryKind::Log, {std::string("a"), std::string("b c")}), "a\nb c");
    EXPECT_EQ(formatValue(QueryKind::Store, {std::monostate{}}), "missing");
}

TEST(Format, MatchesNeedsSameCountAndKind) {
    EXPECT_TRUE(matches({1.0, 2.0}, {1.00005, 2.0}));
    // Off by 0.0002 near 1, this is too far. The same gap is accepted for the larger numbers
    // below, where six digits leave fewer decimals.
    EXPECT_FALSE(matches({1.0, 2.0}, {1.0002, 2.0}));
    // A large value as print shows it (six significant digits) matches what it came from.
    EXPECT_TRUE(matches({537.778}, {537.77778}));
    // The difference is about 0.00018. The negative sign must not shrink the allowance, so it has
    // to follow the size of the number.
    EXPECT_TRUE(matches({-414.815}, {-414.81482}));
    // The allowance for large values stays narrow: 0.003 is more than rounding to six digits can
    // explain.
    EXPECT_FALSE(matches({537.778}, {537.781}));
    EXPECT_FALSE(matches({1.0}, {1.0, 2.0}));
    // Kinds are never converted: integer 1 is not real 1.0, and a missing key is not a stored 0.
    // Text must agree to the last character, trailing space included.
    EXPECT_FALSE(matches({std::int64_t(1)}, {1.0}));
    EXPECT_FALSE(matches({std::monostate{}}, {std::int64_t(0)}));
    EXPECT_FALSE(matches({std::string("a")}, {std::string("a ")}));
}

}  // namespace
}  // namespace nb::scenario
