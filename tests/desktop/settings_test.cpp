// The settings file: what a good file gives, and that every bad one is refused with its
// file, line and key named. Plus the flags that override it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/desktop/command_line.h"
#include "app/desktop/options_file.h"
#include "app/desktop/settings.h"

namespace nb::desktop {
namespace {

// Returns the whole file as one string. A file that can't be opened gives an empty string and no
// error, so a caller that needs the file must check for something it holds.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Settings, NothingWrittenGivesTheDefaults) {
    const SettingsResult r = parseSettings("", "settings.toml");
    // The text after << is evaluated only when the assertion fails, so r.error is read only when
    // there is an error. The same pattern is used with every ASSERT_TRUE(r.ok()) on a settings
    // result below.
    ASSERT_TRUE(r.ok()) << r.error->text();
    // These values are written out on purpose: a changed default has to be changed here too, while
    // the next test compares with Settings itself and would follow the change.
    EXPECT_EQ(r.settings.ads.gameId, "3516519");
    EXPECT_TRUE(r.settings.ads.testMode);
    EXPECT_EQ(r.settings.store.link, "https://play.google.com/store/apps/details?id=com.numblaze.game");
    EXPECT_EQ(r.settings.store.path, "");
    EXPECT_FALSE(r.settings.game.mute);
    EXPECT_FALSE(r.settings.game.reducedMotion);
    EXPECT_EQ(r.settings.window.width, 450);
    EXPECT_EQ(r.settings.window.height, 800);
}

// The shipped example documents the defaults: parsing it must give exactly what no file gives.
TEST(Settings, TheExampleFileHoldsTheDefaults) {
    const std::string path = std::string(NB_SOURCE_DIR) + "/app/desktop/settings.example.toml";
    const SettingsResult r = parseSettings(readFile(path), path);
    ASSERT_TRUE(r.ok()) << r.error->text();
    // A default-constructed Settings is the yardstick, so the example file has to follow whenever
    // a default in the code changes.
    const Settings d;
    EXPECT_EQ(r.settings.ads.gameId, d.ads.gameId);
    EXPECT_EQ(r.settings.ads.testMode, d.ads.testMode);
    EXPECT_EQ(r.settings.store.link, d.store.link);
    EXPECT_EQ(r.settings.store.path, d.store.path);
    EXPECT_EQ(r.settings.game.mute, d.game.mute);
    EXPECT_EQ(r.settings.game.reducedMotion, d.game.reducedMotion);
    EXPECT_EQ(r.settings.window.width, d.window.width);
    EXPECT_EQ(r.settings.window.height, d.window.height);
    // And every key the parser knows is in it, so none goes undocumented.
    EXPECT_EQ(r.settings.playerOptions(), d.playerOptions());
    // The search wants a line break, the key and " = " with single spaces, so a key counts only
    // when it starts a line. A commented-out "# width = 450" would not match, and neither would
    // "width=450". This loop is also what notices an unreadable example: readFile would then give
    // "", which parses to the very defaults compared above.
    for (const char* key : {"game_id", "test_mode", "link", "path", "mute", "reduced_motion", "more_time",
                            "high_contrast", "large_text", "voice", "width", "height"})
        EXPECT_NE(readFile(path).find(std::string("\n") + key + " = "), std::string::npos) << key;
}

TEST(Settings, EveryKeyTakesItsValue) {
    // Each value here differs from its default, so a key that was parsed but not stored would show
    // up as a default in the checks below.
    const SettingsResult r = parseSettings(R"(
[ads]
game_id = "1234567"
test_mode = false
[store]
link = "https://example.org/numblaze?ref=share"
path = "/tmp/progress file.sqlite3"
[game]
mute = true
reduced_motion = true
[window]
width = 720
height = 1280
)",
                                           "s.toml");
    ASSERT_TRUE(r.ok()) << r.error->text();
    const Settings& s = r.settings;
    EXPECT_EQ(s.ads.gameId, "1234567");
    EXPECT_FALSE(s.ads.testMode);
    EXPECT_EQ(s.store.link, "https://example.org/numblaze?ref=share");
    EXPECT_EQ(s.store.path, "/tmp/progress file.sqlite3");
    EXPECT_TRUE(s.game.mute);
    EXPECT_TRUE(s.game.reducedMotion);
    EXPECT_EQ(s.window.width, 720);
    EXPECT_EQ(s.window.height, 1280);
    // The ad and link settings must also survive the step into GameConfig. Reduced motion takes
    // the other route, through playerOptions().
    const GameConfig c = s.gameConfig();
    EXPECT_EQ(c.adGameId, "1234567");
    EXPECT_FALSE(c.adTestMode);
    EXPECT_EQ(c.storeLink, "https://example.org/numblaze?ref=share");
    EXPECT_TRUE(s.playerOptions().reducedMotion) << "the file's reduced motion is the player's option";
    // Shows that the true just above came from the file: without one the option is off.
    EXPECT_FALSE(Settings{}.playerOptions().reducedMotion);
}

TEST(Settings, DottedKeysAndPartialFilesAreFine) {
    // A dotted key at the top level means the same as the key inside its table, and the text after
    // # is dropped. Only width is written under window, so height must keep its default of 800
    // even though its table was touched.
    const SettingsResult r = parseSettings("game.mute = true\nwindow.width = 500 # wider\n", "s.toml");
    ASSERT_TRUE(r.ok()) << r.error->text();
    EXPECT_TRUE(r.settings.game.mute);
    EXPECT_EQ(r.settings.window.width, 500);
    EXPECT_EQ(r.settings.window.height, 800);
    EXPECT_EQ(r.settings.ads.gameId, "3516519");
}

// One refused text and what its error must say. Lines count from 1, and an empty key means that
// the error can name no key, as with a table header that is never closed.
struct Bad {
    const char* text;
    int line;
    const char* key;
    const char* says;  // part of the message
};

TEST(Settings, EveryBadFileNamesItsFileLineAndKey) {
    const Bad cases[] = {
        {"[ads]\ngame_id = \"35165\"\n", 2, "ads.game_id", "seven digits"},
        {"[ads]\ngame_id = \"35165199\"\n", 2, "ads.game_id", "seven digits"},
        {"[ads]\ngame_id = \"35a6519\"\n", 2, "ads.game_id", "seven digits"},
        {"[ads]\ngame_id = 3516519\n", 2, "ads.game_id", "in quotes"},
        {"[ads]\n\ntest_mode = \"yes\"\n", 3, "ads.test_mode", "true or false"},
        {"[ads]\nplacement = \"Continue\"\n", 2, "ads.placement", "unknown key"},
        {"[store]\nlink = \"ftp://example.org\"\n", 2, "store.link", "https://"},
        {"[store]\nlink = \"https://example.org/a b\"\n", 2, "store.link", "https://"},
        {"[store]\nlink = \"https://\"\n", 2, "store.link", "https://"},
        {"[store]\nlink = 5\n", 2, "store.link", "web address"},
        {"[store]\npath = 5\n", 2, "store.path", "file path"},
        {"[store]\npath = \"a\\u0007b\"\n", 2, "store.path", "control"},
        {"[game]\nreduced_motion = 1\n", 2, "game.reduced_motion", "true or false"},
        {"[game]\nmute = yes\n", 2, "game.mute", "not valid TOML"},
        {"[game]\nmute = true\nmute = false\n", 3, "game.mute", "not valid TOML"},
        {"[window]\nwidth = 100\n", 2, "window.width", "between 180 and 8192"},
        {"[window]\nheight = 99999\n", 2, "window.height", "between 320 and 8192"},
        {"[window]\nwidth = 450.5\n", 2, "window.width", "whole number"},
        {"[audio]\nvolume = 3\n", 1, "audio", "unknown table"},
        {"mute = true\n", 1, "mute", "unknown key"},
        {"ads = 5\n", 1, "ads", "must be a table"},
        {"[[ads]]\ngame_id = \"1234567\"\n", 1, "ads", "must be a table"},
        {"[ads.extra]\nx = 1\n", 1, "ads.extra", "unknown key"},
        {"# fine so far\n[game\nmute = true\n", 2, "", "not valid TOML"},
        {"[window]\nwidth = 450\n\n\n[window]\n", 5, "", "not valid TOML"},
    };
    for (const Bad& c : cases) {
        // Adds the text of the case to any failure in this pass of the loop, since all cases fail
        // on the same source lines.
        SCOPED_TRACE(c.text);
        const SettingsResult r = parseSettings(c.text, "/home/p/.config/numblaze/settings.toml");
        // This has to be an ASSERT: the next line dereferences r.error, which holds nothing when
        // parsing succeeded.
        ASSERT_FALSE(r.ok());
        const SettingsError& e = *r.error;
        EXPECT_EQ(e.file, "/home/p/.config/numblaze/settings.toml");
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.key, c.key);
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
        // Builds the start of the message as file, line and key, for example "...settings.toml:2:
        // ads.game_id: ". With an empty key the last part is left out, so the message goes on
        // right after "...settings.toml:2: ".
        std::string expected = "/home/p/.config/numblaze/settings.toml:" + std::to_string(c.line) + ": ";
        if (*c.key) expected += std::string(c.key) + ": ";
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        // It gives 0 on a match and npos otherwise.
        EXPECT_EQ(e.text().rfind(expected, 0), 0u) << e.text();
    }
}

// An escape sequence in a key or a value must not reach the terminal that shows the message.
TEST(Settings, WhatTheFileSaysIsShownWithControlCharactersEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"\"\\u001b[31mred\" = 1\n", "s\\x1b.toml:1: \\x1b[31mred: unknown key"},
        {"[ads]\ngame_id = \"\\u001b[2J\"\n", "(found \"\\x1b[2J\")"},
        {"[game]\nmute = \x1b[2J\n", "s\\x1b.toml:2: game.mute: not valid TOML"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        // The file name carries a raw escape byte too, because the name is printed at the front of
        // the message.
        const SettingsResult r = parseSettings(text, "s\x1b.toml");
        ASSERT_FALSE(r.ok());
        const std::string t = r.error->text();
        EXPECT_NE(t.find(shown), std::string::npos) << t;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // fail the comparison, though they are allowed. A line break is below 0x20, so this also
        // holds the message to a single line.
        for (char c : t) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << "raw byte " << int(c);
    }
}

TEST(Settings, GarbageIsRefusedNotGuessed) {
    // The texts with a zero byte are built with an explicit length, because a string made from the
    // bare literal would end at the first zero. The second length, 20, takes in the literal's own
    // closing zero as well.
    for (std::string text : {std::string("\xff\xfe\x00\x01", 4), std::string("[ads]\ngame_id = \"\0\"", 20),
                             std::string(5000, '['), std::string("[[["), std::string("[[[ads]]]\n"),
                             std::string("=") + std::string(3000, 'x')}) {
        const SettingsResult r = parseSettings(text, "g.toml");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->file, "g.toml");
    }
}

// Gives each test a folder of its own on disk, for the cases that go through loadSettingsFile and
// not just parseSettings.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture don't see each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("nb-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs even when a failed ASSERT has left the test body early, so the folder goes away either
    // way.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(SettingsFile, AMissingFileIsTheDefaultsUnlessItWasAskedFor) {
    const std::string path = (dir_ / "none.toml").string();
    // The second argument says whether the file was asked for. Without that a missing file is
    // normal and gives the defaults; with it, the same absence is an error.
    const SettingsResult quiet = loadSettingsFile(path, false);
    EXPECT_TRUE(quiet.ok());
    EXPECT_EQ(quiet.settings.window.width, 450);
    const SettingsResult asked = loadSettingsFile(path, true);
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.error->file, path);
    EXPECT_EQ(asked.error->line, 0);
    EXPECT_NE(asked.error->text().find("No such file"), std::string::npos) << asked.error->text();
}

TEST_F(SettingsFile, AFileIsReadAndAFolderIsRefused) {
    const std::string path = (dir_ / "s.toml").string();
    // The stream is a temporary, destroyed at the end of this statement. That closes the file, so
    // its content is on disk before the load below reads it.
    std::ofstream(path) << "[game]\nmute = true\n";
    const SettingsResult r = loadSettingsFile(path, true);
    ASSERT_TRUE(r.ok()) << r.error->text();
    EXPECT_TRUE(r.settings.game.mute);
    // Passing false forgives only a file that isn't there. A path that exists but can't be read as
    // a file is still refused.
    const SettingsResult folder = loadSettingsFile(dir_.string(), false);
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error->file, dir_.string());
}

// The store path in a settings file means the same wherever the game is started from.
TEST_F(SettingsFile, ARelativeStorePathIsTakenFromTheFilesFolder) {
    // The settings file sits one level down, so that the "../p.db" case still points inside the
    // test's own folder.
    std::filesystem::create_directories(dir_ / "conf");
    // A relative path is joined to the folder and otherwise left as written: "../p.db" keeps its
    // "..". An absolute path stays untouched. An empty one stays empty, since joining it would
    // turn "no path given" into the name of a folder.
    const struct {
        std::string written, read;
    } cases[] = {
        {"progress.sqlite3", (dir_ / "conf" / "progress.sqlite3").string()},
        {"saves/p.db", (dir_ / "conf" / "saves" / "p.db").string()},
        {"../p.db", (dir_ / "conf" / ".." / "p.db").string()},
        {"/var/tmp/p.db", "/var/tmp/p.db"},
        {"", ""},
    };
    const std::string path = (dir_ / "conf" / "s.toml").string();
    for (const auto& c : cases) {
        // Opening the stream truncates the file, so each case replaces the one before it.
        std::ofstream(path) << "[store]\npath = \"" << c.written << "\"\n";
        const SettingsResult r = loadSettingsFile(path, true);
        ASSERT_TRUE(r.ok()) << r.error->text();
        EXPECT_EQ(r.settings.store.path, c.read) << c.written;
    }
    // Parsing text alone has no folder to join: the path stays as written.
    EXPECT_EQ(parseSettings("[store]\npath = \"p.db\"\n", "t.toml").settings.store.path, "p.db");
}

TEST(Settings, DefaultPathFollowsXdg) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/numblaze/settings.toml"},
        {nullptr, "/home/p", "/home/p/.config/numblaze/settings.toml"},
        {"relative/cfg", "/home/p", "/home/p/.config/numblaze/settings.toml"},  // XDG: ignore relative
        {"", "/home/p", "/home/p/.config/numblaze/settings.toml"},
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const Case& c : cases) {
        // The environment is handed in as a lookup function, so the test can play any mix of set,
        // empty and unset variables without changing the process's own. A null pointer stands for
        // unset.
        const std::string got = defaultSettingsPath([&](const char* name) -> const char* {
            return std::string(name) == "XDG_CONFIG_HOME" ? c.xdg : std::string(name) == "HOME" ? c.home : nullptr;
        });
        EXPECT_EQ(got, c.path) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// ---------------------------------------------------------------------------------------------

TEST(CommandLine, FlagsAndTheirValues) {
    // Mixes both spellings, "--flag value" and "--flag=value". --screenshot has to be among them,
    // because --script and --frames are refused without it.
    const CommandLineResult r = parseCommandLine({"--settings", "s.toml", "--store=/tmp/p.db", "--android",
                                                  "--mute", "--scene", "New Scene 4", "--screenshot", "a.png",
                                                  "--script", "x.nbs", "--frames", "12", "--seed=7",
                                                  "--dump-layout", "--software", "--verbose"});
    ASSERT_TRUE(r.ok()) << r.error;
    const CommandLine& o = r.options;
    EXPECT_EQ(o.settingsFile, "s.toml");
    EXPECT_EQ(o.storePath, "/tmp/p.db");
    EXPECT_TRUE(o.android);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.scene, "New Scene 4");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.script, "x.nbs");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.dumpLayout);
    EXPECT_TRUE(o.software);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
}

TEST(CommandLine, NothingGivenMeansPlain) {
    const CommandLineResult r = parseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.android);
    // A flag with a value tests false when it wasn't given, so callers can tell "not given" from
    // any value.
    EXPECT_FALSE(r.options.screenshot);
    EXPECT_FALSE(r.options.scene);
}

TEST(CommandLine, HelpWinsOverEverythingElse) {
    // --script without --screenshot is a mistake by itself; with --help it must not be reported,
    // so that help can be had from a command line that is otherwise wrong.
    const CommandLineResult r = parseCommandLine({"--script", "x.nbs", "--help"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.help);
    EXPECT_NE(usage("numblaze").find("--screenshot FILE"), std::string::npos);
}

TEST(CommandLine, VersionIsTheProjectsAndWinsLikeHelp) {
    // --frames without --screenshot would be refused too, which makes this the same check for
    // --version.
    const CommandLineResult r = parseCommandLine({"--frames", "3", "--version"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.version);
    EXPECT_FALSE(r.options.help);
    EXPECT_EQ(versionLine(), std::string("numblaze ") + NB_PROJECT_VERSION);
    EXPECT_NE(usage("numblaze").find("--version"), std::string::npos);
}

TEST(CommandLine, AValueThatStartsWithADashGoesAfterAnEqualsSign) {
    // What follows the equals sign is taken as the value whatever it looks like, so "--mute" here
    // is a store path and the sound stays on.
    const CommandLineResult r = parseCommandLine({"--store=--mute", "--scene", "-"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.storePath, "--mute");
    EXPECT_EQ(r.options.scene, "-") << "a lone dash is no flag";
    EXPECT_FALSE(r.options.mute);
}

TEST(CommandLine, MistakesAreNamed) {
    // The frame count starts at 1, and 100001 is already too many. "-1" after --seed is judged as
    // a bad number and not as a forgotten value, unlike "-h" after --settings. A short flag is
    // reported under its long name, so "-h --help" counts as --help given twice.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--frames", "0", "--screenshot", "a.png"}, "--frames needs a whole number"},
        {{"--frames", "ten", "--screenshot", "a.png"}, "--frames needs a whole number"},
        {{"--frames", "100001", "--screenshot", "a.png"}, "--frames needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--fullscreen"}, "unknown flag --fullscreen"},
        {{"MainMenu"}, "unexpected argument \"MainMenu\""},
        {{"--script", "x.nbs"}, "--script needs --screenshot"},
        {{"--frames", "3"}, "--frames needs --screenshot"},
        // A flag where a value belongs is a forgotten value.
        {{"--store", "--mute"}, "--store needs a value (found the flag --mute; a value that starts with - goes as --store=VALUE)"},
        {{"--settings", "-h"}, "--settings needs a value (found the flag -h"},
        {{"--screenshot", "--frames", "3"}, "--screenshot needs a value (found the flag --frames"},
        // Said twice is a mistake, in any spelling.
        {{"--mute", "--mute"}, "--mute is given twice"},
        {{"--store", "a.db", "--store=b.db"}, "--store is given twice"},
        {{"-h", "--help"}, "--help is given twice"},
        // What came from outside shows its control characters escaped.
        {{"--\x1b[31m"}, "unknown flag --\\x1b[31m"},
        {{"\x1b]0;x\x07"}, "unexpected argument \"\\x1b]0;x\\x07\""},
    };
    for (const auto& [args, says] : cases) {
        const CommandLineResult r = parseCommandLine(args);
        EXPECT_FALSE(r.ok()) << args.front();
        EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
    }
}

// The Options screen's file: only what differs from the settings file, written whole.
TEST(OptionsFile, KeepsTheScreensChoicesBesideTheSettings) {
    const auto dir = std::filesystem::temp_directory_path() / ("nb-options-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left. The test doesn't create
    // the folder itself, so the first write below also covers a folder that isn't there yet.
    std::filesystem::remove_all(dir);
    const std::string path = optionsPathFor((dir / "settings.toml").string());
    EXPECT_EQ(path, (dir / "options.txt").string());
    PlayerOptions defaults;
    // Differs from a plain PlayerOptions, so the checks below can tell whether the defaults passed
    // in are used or merely those of the type.
    defaults.reducedMotion = true;
    EXPECT_EQ(readOptionsFile(path, defaults).options, defaults) << "no file: the defaults";
    EXPECT_EQ(readOptionsFile(path, defaults).problem, "");

    PlayerOptions chosen = defaults;
    chosen.largeText = true;
    chosen.moreTime = MoreTime::Double;
    ASSERT_EQ(writeOptionsFile(path, chosen, defaults), "");
    EXPECT_NE(readFile(path).find("more_time 2\nlarge_text on\n"), std::string::npos) << readFile(path);
    // Reading starts from the same defaults and lays the file's lines over them, which brings back
    // reducedMotion along with the two choices.
    EXPECT_EQ(readOptionsFile(path, defaults).options, chosen);
    // No file with the ".new" ending may stay behind beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // Choices equal to the defaults leave nothing to store, so the file from the previous write
    // must be removed. Left in place, it would bring the old choices back at the next read.
    ASSERT_EQ(writeOptionsFile(path, defaults, defaults), "");
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing chosen: no file";

    // Unlike a bad settings file, a bad line here is not fatal: it is skipped and described in
    // problem, and the option keeps its default.
    std::ofstream(path) << "large_text maybe\n";
    const OptionsRead bad = readOptionsFile(path, defaults);
    EXPECT_EQ(bad.options, defaults);
    EXPECT_NE(bad.problem.find("options.txt: skipped line 1: large_text takes on or off"), std::string::npos)
        << bad.problem;
    std::filesystem::remove_all(dir);
}

// The player's options in [game]: the defaults the Options screen starts from.
TEST(Settings, GameKeysAreThePlayersOptions) {
    const SettingsResult r = parseSettings(R"([game]
mute = true
reduced_motion = true
more_time = 1.5
high_contrast = true
large_text = true
voice = true
)", "s.toml");
    ASSERT_TRUE(r.ok()) << r.error->text();
    PlayerOptions want;
    // The file says mute and the option says sound, so the value is turned round on the way: mute
    // = true gives sound = false.
    want.sound = false;
    want.reducedMotion = true;
    want.moreTime = MoreTime::OneAndHalf;
    want.highContrast = true;
    want.largeText = true;
    want.voice = true;
    EXPECT_EQ(r.settings.playerOptions(), want);

    // The factor may be written as a whole number or with a decimal point, so 1 and 1.0 both mean
    // Off. Only "none" is written in quotes.
    const struct {
        const char* value;
        MoreTime want;
    } times[] = {{"1", MoreTime::Off}, {"1.0", MoreTime::Off}, {"2", MoreTime::Double}, {"\"none\"", MoreTime::NoLimit}};
    for (auto& t : times) {
        const SettingsResult one = parseSettings(std::string("[game]\nmore_time = ") + t.value + "\n", "s.toml");
        ASSERT_TRUE(one.ok()) << t.value << ": " << one.error->text();
        EXPECT_EQ(one.settings.game.moreTime, t.want) << t.value;
    }
    // Quotes are not ignored: 2 is accepted above, but "2" is refused. Numbers between or beyond
    // the listed steps are refused too, not rounded to the nearest.
    for (const char* bad : {"3", "0.5", "\"2\"", "\"lots\"", "true"}) {
        const SettingsResult no = parseSettings(std::string("[game]\nmore_time = ") + bad + "\n", "s.toml");
        ASSERT_FALSE(no.ok()) << bad;
        EXPECT_EQ(no.error->key, "game.more_time");
        EXPECT_EQ(no.error->line, 2);
        EXPECT_NE(no.error->message.find("1, 1.5, 2 or \"none\""), std::string::npos) << no.error->message;
    }
}

}  // namespace
}  // namespace nb::desktop
