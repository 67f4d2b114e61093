// The numblaze binary from outside: screenshots of real frames (offscreen, no display), what
// they must show, and how it refuses bad flags, settings and scripts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "backends/sdl/overlays.h"
#include "backends/sdl/png.h"
#include "backends/sdl/viewport.h"
#include "harness/harness.h"
#include "scenes/registry.h"
#include "store/sqlite_store.h"
#include "tests/desktop/binary_fixture.h"
#include "tests/desktop/run_program.h"

namespace nb::sdl {
namespace {

TEST_F(Binary, TheFirstSceneIsDrawnWithEveryLabelVisible) {
    const Outcome r = run({"--screenshot", path("menu.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image8 img = load(path("menu.png"));
    ASSERT_EQ(img.w, 450);
    ASSERT_EQ(img.h, 800);
    // Not blank: a real picture has many colours.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(std::uint32_t(img.rgba[i]) << 16 | std::uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // Every text the first scene draws has ink where the draw list puts it.
    SceneRegistry scenes;
    registerGameScenes(scenes);
    Harness h(scenes);
    h.load(kFirstScene);
    h.run(90.0 / 60);
    const Viewport v = Viewport::fit(450, 800, 450, 800);
    int texts = 0;
    for (const DrawCmd& c : h.engine().drawList()) {
        if (c.kind != DrawCmd::Kind::Text || c.color.a < 0.5f) continue;
        ++texts;
        EXPECT_GT(inkIn(img, v, c.x, c.y, c.w, c.h), 12) << "\"" << c.text << "\" at " << c.x << "," << c.y;
    }
    EXPECT_GT(texts, 5);
}

TEST_F(Binary, AWideWindowLetterboxesTheStageAndNothingSpillsOut) {
    write("wide.toml", "[window]\nwidth = 700\nheight = 600\n");
    const Outcome r = run({"--settings", path("wide.toml"), "--screenshot", path("wide.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image8 img = load(path("wide.png"));
    ASSERT_EQ(img.w, 700);
    const Viewport v = Viewport::fit(700, 600, 700, 600);
    ASSERT_GT(v.offsetX, 100);
    // The bars either side hold the bar colour only (the menu's glows reach past the stage).
    const Rgb bar = at(img, 0, 0);
    int off = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x : {0, int(v.offsetX) - 2, img.w - int(v.offsetX) + 1, img.w - 1}) off += at(img, x, y).distance(bar) > 0;
    EXPECT_EQ(off, 0);
    EXPECT_GT(at(img, img.w / 2, 5).distance(bar), 20) << "the stage is drawn";
}

TEST_F(Binary, AScriptSetsTheSceneUpBeforeThePicture) {
    write("q.nbs", "store set tutorial 1\nseed 5\nload Add\nrun 1.6\nexpect scene = Add\n");
    const Outcome r = run({"--screenshot", path("q.png"), "--script", path("q.nbs")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Image8 img = load(path("q.png"));
    // Dice faces are near white; with the fade over, some must show.
    int white = 0;
    for (int y = 0; y < img.h / 2; ++y)
        for (int x = 0; x < img.w; ++x) white += at(img, x, y).distance({253, 251, 245}) < 20;
    EXPECT_GT(white, 1500);
}

TEST_F(Binary, ABadScriptIsAScriptError) {
    write("bad.nbs", "load Add\nfly away\n");
    const Outcome bad = run({"--screenshot", path("b.png"), "--script", path("bad.nbs")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("bad.nbs:2:"), std::string::npos) << bad.err;
    write("fail.nbs", "load MainMenu\nframe\nexpect scene = Add\n");
    const Outcome fail = run({"--screenshot", path("f.png"), "--script", path("fail.nbs")});
    EXPECT_EQ(fail.code, 1);
    EXPECT_NE(fail.err.find("fail.nbs:3:"), std::string::npos) << fail.err;
    EXPECT_FALSE(fs::exists(path("f.png")));
}

// The script runs on the game's own parts: a share it starts opens the desktop's share sheet,
// and what only the harness's recording parts can do is refused, naming the line.
TEST_F(Binary, AScriptPlaysOnTheGamesOwnParts) {
    write("share.nbs",
          "store set Levels 50\nload GamePlay\nframe\nframe\nclick Right\nframe\nframe\nframe\n"
          "click OnAndroidTextSharingClick\nframe\nexpect store Levels = 51\n");
    const Outcome shared = run({"--screenshot", path("s.png"), "--script", path("share.nbs"), "--dump-layout"});
    ASSERT_EQ(shared.code, 0) << shared.err;
    EXPECT_NE(shared.out.find("\"share-copy\""), std::string::npos) << shared.out;

    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"load Add\nad ready Continue\n", "own.nbs:2: ad ready Continue: this game's ad service runs by itself"},
        {"load Add\nframe\nexpect events =\n", "own.nbs:3: expect events =: events: this game records no events"},
    };
    for (const Case& c : cases) {
        write("own.nbs", c.script);
        const Outcome r = run({"--screenshot", path("o.png"), "--script", path("own.nbs")});
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path("o.png")));
    }
}

// --seed means the same dice however the game is driven: 90 frames played from the start scene
// and the same 90 frames driven by a script draw the same picture, and another seed does not.
TEST_F(Binary, ASeedGivesTheSameDiceWhetherPlayedOrScripted) {
    const fs::path store = dir_ / "data" / "numblaze" / "progress.sqlite3";
    fs::create_directories(store.parent_path());
    ASSERT_EQ(run({"--store", store.string(), "set", "tutorial", "1"}, NB_STORE_TOOL).code, 0);
    auto played = [&](const char* seed, const char* png) {
        return run({"--seed", seed, "--scene", "Add", "--frames", "90", "--screenshot", path(png)}).code;
    };
    ASSERT_EQ(played("7", "played.png"), 0);
    ASSERT_EQ(played("8", "other.png"), 0);
    // 89 frames by the script and the one after it that draws the picture.
    write("add.nbs", "store set tutorial 1\nload Add\nrun 1.4833333333\n");
    const Outcome scripted = run({"--seed", "7", "--script", path("add.nbs"), "--screenshot", path("scripted.png")});
    ASSERT_EQ(scripted.code, 0) << scripted.err;
    EXPECT_EQ(slurp(path("played.png")), slurp(path("scripted.png")));
    EXPECT_NE(slurp(path("played.png")), slurp(path("other.png"))) << "the seed is what decides";
}

// The daily challenge asks the desktop player what numblaze-sim and the browser ask: the script
// that pins three dates' questions holds here too (and a copy with one value changed does not,
// so its expectations are really checked).
TEST_F(Binary, TheDailyQuestionsOfThreeDatesAreThePinnedOnes) {
    const std::string pinned = slurp(std::string(NB_SOURCE_DIR) + "/tests/scenarios/daily_golden.nbs");
    ASSERT_NE(pinned.find("date 2026-12-24"), std::string::npos);
    write("daily.nbs", pinned);
    const Outcome r = run({"--script", path("daily.nbs"), "--screenshot", path("daily.png")});
    EXPECT_EQ(r.code, 0) << r.err;
    std::string changed = pinned;
    const std::size_t at = changed.find("expect text RightText = ");
    ASSERT_NE(at, std::string::npos);
    changed.insert(at + std::string("expect text RightText = ").size(), "9");
    write("changed.nbs", changed);
    const Outcome c = run({"--script", path("changed.nbs"), "--screenshot", path("changed.png")});
    EXPECT_EQ(c.code, 1) << c.err;
}

// A folder given as the script is refused as numblaze-sim refuses it.
TEST_F(Binary, AFolderIsNoScript) {
    fs::create_directories(dir_ / "scripts");
    const Outcome r = run({"--screenshot", path("d.png"), "--script", path("scripts")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read the script " + path("scripts") + ": Is a directory"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("d.png")));
}

TEST_F(Binary, BadSettingsStopTheGameNamingFileLineAndKey) {
    write("s.toml", "[ads]\ngame_id = \"12345\"\n");
    const Outcome r = run({"--settings", path("s.toml"), "--screenshot", path("x.png")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(path("s.toml") + ":2: ads.game_id: must be seven digits"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("x.png")));
    // The default file is read as well when it exists.
    fs::create_directories(dir_ / "config" / "numblaze");
    std::ofstream(dir_ / "config" / "numblaze" / "settings.toml") << "[game]\nvolume = 3\n";
    const Outcome d = run({"--screenshot", path("y.png")});
    EXPECT_EQ(d.code, 2);
    EXPECT_NE(d.err.find("settings.toml:2: game.volume: unknown key"), std::string::npos) << d.err;
    // And a file asked for that is not there is refused too.
    const Outcome m = run({"--settings", path("none.toml"), "--screenshot", path("z.png")});
    EXPECT_EQ(m.code, 2);
    EXPECT_NE(m.err.find("none.toml"), std::string::npos);
}

// Started where there is no display (a service, ssh without X), the game says so and stops
// instead of playing unseen for ever.
TEST_F(Binary, WithNoDisplayTheGameSaysSoAndStops) {
    const Outcome r = run({});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_LT(r.seconds, 5.0);
    EXPECT_NE(r.err.find("numblaze: no display to show the game on"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--screenshot"), std::string::npos) << "the way to run without one is named";
    EXPECT_FALSE(fs::exists(dir_ / "data" / "numblaze" / "progress.sqlite3")) << "nothing was played";
}

TEST_F(Binary, FlagsAreCheckedAndHelpIsThere) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("numblaze ") + NB_PROJECT_VERSION + "\n");
    const Outcome unknown = run({"--fly"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown flag --fly"), std::string::npos);
    const Outcome scene = run({"--scene", "Nowhere", "--screenshot", path("n.png")});
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.err.find("no scene named \"Nowhere\""), std::string::npos) << scene.err;
}

TEST_F(Binary, TheGameFindsItsDataFromWhereItIsInstalled) {
    // A copy of the game in a tree of its own: bin/ with nothing beside it stops with a message.
    fs::create_directories(dir_ / "usr/bin");
    const std::string moved = (dir_ / "usr/bin/numblaze").string();
    fs::copy_file(game(), moved);
    const Outcome missing = run({"--screenshot", path("none.png")}, moved.c_str());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot find the game's data (fonts/DejaVuSans.ttf) in " + (dir_ / "usr/share/numblaze").string()),
              std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(path("none.png")));

    // With share/numblaze beside it, it draws its text: the same picture as where it was.
    fs::create_directories(dir_ / "usr/share/numblaze/fonts");
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(fs::path(NB_SOURCE_DIR) / "assets/fonts" / font, dir_ / "usr/share/numblaze/fonts" / font);
    const Outcome r = run({"--screenshot", path("moved.png")}, moved.c_str());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("no text"), std::string::npos) << r.err;
    ASSERT_EQ(run({"--screenshot", path("here.png")}).code, 0);
    EXPECT_EQ(load(path("moved.png")).rgba, load(path("here.png")).rgba);
}

TEST_F(Binary, ProgressGoesWhereTheStoreFlagSays) {
    const std::string store = path("progress.sqlite3");
    write("play.toml", "[window]\nwidth = 360\nheight = 640\n");
    const Outcome r = run({"--store", store, "--settings", path("play.toml"), "--screenshot", path("p.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(store));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "numblaze" / "progress.sqlite3"));
    EXPECT_EQ(load(path("p.png")).w, 360);
    // Without the flag a picture makes no progress file at all (see the next test).
    ASSERT_EQ(run({"--screenshot", path("q.png")}).code, 0);
    EXPECT_FALSE(fs::exists(dir_ / "data" / "numblaze" / "progress.sqlite3"));
}

// A picture plays on a copy of the player's progress in memory: what is stored shows, and
// nothing the picture's frames do (here a time-out that costs a life) reaches the file. Only
// --store makes it play on a file for real.
TEST_F(Binary, AScreenshotPlaysOnACopyOfTheProgressUnlessTheStoreIsGiven) {
    const fs::path real = dir_ / "data" / "numblaze" / "progress.sqlite3";
    fs::create_directories(real.parent_path());
    ASSERT_EQ(run({"--store", real.string(), "set", "tutorial", "1"}, NB_STORE_TOOL).code, 0);
    const std::string before = slurp(real);
    const auto written = fs::last_write_time(real);
    const std::vector<std::string> play{"--scene", "Add", "--frames", "400", "--dump-layout"};
    auto shot = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = play;
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    };

    const Outcome copy = shot({"--screenshot", path("copy.png")});
    ASSERT_EQ(copy.code, 0) << copy.err;
    EXPECT_EQ(copy.out.find("tutorialOkButton"), std::string::npos) << "the stored tutorial flag was read";
    EXPECT_EQ(slurp(real), before);
    EXPECT_EQ(fs::last_write_time(real), written);
    EXPECT_EQ(run({"--store", real.string(), "get", "Counter"}, NB_STORE_TOOL).out, "missing\n");
    // The settings' own store path is a copy too.
    write("elsewhere.toml", "[store]\npath = \"" + real.string() + "\"\n");
    ASSERT_EQ(shot({"--settings", path("elsewhere.toml"), "--screenshot", path("s.png")}).code, 0);
    EXPECT_EQ(slurp(real), before);

    const Outcome played = shot({"--store", real.string(), "--screenshot", path("real.png")});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(run({"--store", real.string(), "get", "Counter"}, NB_STORE_TOOL).out, "1\n")
        << "with --store the time-out cost a life in the file";
    {
        // ... and went into the play history beside it: the run goes on with its time-out.
        SqliteStoreOptions readOnly;
        readOnly.readOnly = true;
        const SqliteStore file(real.string(), readOnly);
        const std::vector<PlayRecord> plays = file.records();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].mode, "Add");
        EXPECT_EQ(plays[0].marks.substr(0, 1), "T");
        EXPECT_FALSE(plays[0].finished);
        EXPECT_EQ(plays[0].startedAt.size(), 19u) << plays[0].startedAt;
    }

    // A damaged file is left where and as it is: only a real run moves it aside.
    fs::remove_all(real.parent_path());
    fs::create_directories(real.parent_path());
    write("junk", std::string(4096, 'x'));
    fs::copy_file(path("junk"), real);
    const Outcome damaged = shot({"--screenshot", path("d.png")});
    ASSERT_EQ(damaged.code, 0) << damaged.err;
    EXPECT_NE(damaged.err.find(real.string()), std::string::npos) << "the player is told: " << damaged.err;
    EXPECT_EQ(slurp(real), std::string(4096, 'x'));
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(Binary, TheMenuShowsStoredBestScores) {
    const std::string store = path("progress.sqlite3");
    ASSERT_EQ(run({"--store", store, "set", "highscore2", "37"}, NB_STORE_TOOL).code, 0);
    const Outcome get = run({"--store", store, "get", "highscore2"}, NB_STORE_TOOL);
    EXPECT_EQ(get.out, "37\n");
    EXPECT_EQ(run({"--store", store, "get", "highscore"}, NB_STORE_TOOL).out, "missing\n");
    const Outcome r = run({"--store", store, "--screenshot", path("m.png"), "--dump-layout"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("input button reachable"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"onPlay3X\""), std::string::npos) << r.out;
}

TEST_F(Binary, ADamagedStoreIsMovedAsideAndSaidSoOnScreen) {
    const std::string store = path("progress.sqlite3");
    write("progress.sqlite3", std::string(4096, 'x'));
    const Outcome r = run({"--store", store, "--screenshot", path("d.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(store), std::string::npos) << "the notice names the file: " << r.err;
    // The notice's card carries the message, with its OK, over the dimmed menu.
    std::string message = r.err.substr(0, r.err.find('\n'));
    message = message.substr(message.find(": ") + 2);
    NoticeBanner notice;
    notice.push(message);
    const RefRect card = notice.rect(), ok = notice.closeRect();
    const Image8 img = load(path("d.png"));
    const Viewport v = Viewport::fit(450, 800, 450, 800);
    EXPECT_GT(inkIn(img, v, card.x + 52, card.y + 28, 540, 40), 40) << "its first line";
    EXPECT_GT(inkIn(img, v, ok.x, ok.y, ok.w, ok.h), 40) << "its OK";
    EXPECT_GE(card.y, 140) << "below the corner of the game's own buttons";
    bool aside = false;
    for (auto& e : fs::directory_iterator(dir_))
        aside = aside || (e.path().filename().string().rfind("progress.sqlite3", 0) == 0 &&
                          e.path().filename() != "progress.sqlite3");
    EXPECT_TRUE(aside) << "the damaged file is kept under another name";
}

// Separate patches of die-face white inside a reference rectangle: one per die that can be
// read whole (a die partly under another merges with it).
int diceFacesIn(const Image8& img, const Viewport& v, float x, float y, float w, float h) {
    const int x0 = std::max(0, int(v.px(x))), y0 = std::max(0, int(v.py(y)));
    const int x1 = std::min(img.w, int(v.px(x + w))), y1 = std::min(img.h, int(v.py(y + h)));
    const Rgb face{0xff, 0xfd, 0xf7};
    std::vector<char> seen(std::size_t(img.w) * img.h, 0);
    auto isFace = [&](int xx, int yy) { return at(img, xx, yy).distance(face) < 40; };
    const int minArea = int(0.2f * 100 * 100 * v.scale * v.scale);  // a fifth of a die
    int patches = 0;
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            if (seen[std::size_t(sy) * img.w + sx] || !isFace(sx, sy)) continue;
            int area = 0;
            std::vector<std::pair<int, int>> todo{{sx, sy}};
            seen[std::size_t(sy) * img.w + sx] = 1;
            while (!todo.empty()) {
                auto [cx, cy] = todo.back();
                todo.pop_back();
                ++area;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) continue;
                    char& s = seen[std::size_t(ny) * img.w + nx];
                    if (s || !isFace(nx, ny)) continue;
                    s = 1;
                    todo.push_back({nx, ny});
                }
            }
            patches += area >= minArea;
        }
    return patches;
}

TEST_F(Binary, FourDiceDrawnOnOneSpotStandApartAtEveryWindowShape) {
    // The densest question there is: four copies drawn within a fifth of a die of each other.
    write("dense.nbs",
          "store set tutorial 1\nstore set Score 101\n"
          "draw 0  5 3 4 2  0 2  0.1 2.1  -0.1 1.9  0.2 2.2  1  0 1\n"
          "load Add\nrun 1.6\nexpect text RightText = 18\n");
    struct Shape {
        const char* what;
        int w, h;
    };
    const Shape shapes[] = {{"the default window", 450, 800},
                            {"a landscape window", 1280, 720},
                            {"a 390 x 844 phone at 3x", 1170, 2532},
                            {"a 320 x 568 phone", 320, 568}};
    for (const Shape& s : shapes) {
        write("shape.toml", "[window]\nwidth = " + std::to_string(s.w) + "\nheight = " + std::to_string(s.h) + "\n");
        const Outcome r = run({"--settings", path("shape.toml"), "--screenshot", path("dense.png"),
                               "--script", path("dense.nbs")});
        ASSERT_EQ(r.code, 0) << s.what << ": " << r.err;
        const Image8 img = load(path("dense.png"));
        ASSERT_EQ(img.w, s.w) << s.what;
        // The dice table of the question scenes: 672 x 600 around (360, 462).
        EXPECT_EQ(diceFacesIn(img, Viewport::fit(s.w, s.h, s.w, s.h), 24, 162, 672, 600), 4) << s.what;
    }
}

}  // namespace
}  // namespace nb::sdl
