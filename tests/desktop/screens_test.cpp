// What a player sees at the moments that matter, from real frames of the numblaze binary
// (`--screenshot --script`): a right answer, a wrong one, a time-out, the clock's last seconds,
// the fail panel with a new best, a level done, the share sheet, the ad test panel and the menu
// with long bests, each at 450 x 800, in a landscape window, on a 390 x 844 phone at 3x and on
// a 320 x 568 one. The same script run in process says where each mark lies; the picture must
// show its colour there, and nothing of a label's or a mark's colour just outside its box.
// NB_SHOTS=FOLDER keeps the pictures there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ads/simulated_ad_service.h"
#include "app/sim/harness_game.h"
#include "app/sim/parser.h"
#include "app/sim/runner.h"
#include "backends/common/keyboard.h"
#include "backends/common/share_sheet.h"
#include "scenes/registry.h"
#include "scenes/style.h"
#include "tests/desktop/binary_fixture.h"
#include "tests/game_scenes.h"

namespace nb::sdl {
namespace {

using backend::RefRect;

struct Shape {
    const char* what;
    int w, h;
};
constexpr Shape kShapes[] = {{"450 x 800", 450, 800},
                             {"a landscape window", 1280, 720},
                             {"a 390 x 844 phone at 3x", 1170, 2532},
                             {"a 320 x 568 phone", 320, 568}};

int closeTo(const Image8& img, int x, int y, Color c, int tolerance) {
    const Rgb p = at(img, x, y);
    const Rgb want{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    return p.distance(want) <= tolerance;
}

// One picture and where things are in it.
struct Shot {
    Image8 img;
    Viewport v;
    std::string shape;

    // Pixels of colour `c` within a reference rectangle, as a share of its pixels.
    float share(const RefRect& r, Color c, int tolerance = 45) const {
        int n = 0, all = 0;
        forEach(r, [&](int x, int y) {
            ++all;
            n += closeTo(img, x, y, c, tolerance);
        });
        return all ? float(n) / float(all) : 0;
    }
    int count(const RefRect& r, Color c, int tolerance = 45) const {
        int n = 0;
        forEach(r, [&](int x, int y) { n += closeTo(img, x, y, c, tolerance); });
        return n;
    }
    // Pixels of colour `c` in the band `margin` units wide just outside `r` (its own edge's
    // anti-aliasing, two pixels, left out).
    int outside(const RefRect& r, float margin, Color c, int tolerance = 45) const {
        const int gap = 2;
        const int x0 = int(v.px(r.x)) - gap, y0 = int(v.py(r.y)) - gap;
        const int x1 = int(v.px(r.x + r.w)) + gap, y1 = int(v.py(r.y + r.h)) + gap;
        int n = 0;
        forEach(r.grown(margin), [&](int x, int y) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) return;
            n += closeTo(img, x, y, c, tolerance);
        });
        return n;
    }

private:
    template <class F>
    void forEach(const RefRect& r, F&& f) const {
        const int x0 = std::max(0, int(v.px(r.x))), y0 = std::max(0, int(v.py(r.y)));
        const int x1 = std::min(img.w, int(v.px(r.x + r.w))), y1 = std::min(img.h, int(v.py(r.y + r.h)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f(x, y);
    }
};

class Screens : public Binary {
protected:
    static const SceneRegistry& scenes() { return testing::gameScenes(); }

    // The script run in process, one frame more as the screenshot takes: where is everything.
    void place(const std::string& script) {
        const scenario::ParseResult parsed = scenario::parse(script);
        ASSERT_TRUE(parsed.ok());
        game_ = std::make_unique<scenario::HarnessGame>(scenes());
        std::ostringstream out;
        scenario::Runner runner(*game_, out);
        const scenario::Outcome o = runner.run(parsed.commands);
        ASSERT_EQ(o.code, 0) << "line " << o.line << ": " << o.message;
        game_->frame(1.0 / 60);
    }
    Engine& engine() { return game_->engine(); }
    RefRect rect(const char* name) {
        GameObject* o = engine().find(name);
        EXPECT_TRUE(o && o->activeInHierarchy()) << name << " is on screen";
        return o ? backend::referenceRect(engine(), *o) : RefRect{};
    }
    // The text command of a label, as drawn.
    const DrawCmd* drawnText(const char* name) {
        for (const DrawCmd& c : engine().drawList())
            if (c.kind == DrawCmd::Kind::Text && c.source && c.source->name() == name) return &c;
        ADD_FAILURE() << name << " draws no text";
        return nullptr;
    }

    // The same script through the binary, at every window shape.
    std::vector<Shot> shots(const std::string& name, const std::string& script) {
        place(script);
        write("shot.nbs", script);
        std::vector<Shot> out;
        for (const Shape& s : kShapes) {
            write("shape.toml", "[window]\nwidth = " + std::to_string(s.w) + "\nheight = " + std::to_string(s.h) + "\n");
            const std::string png = path((name + ".png").c_str());
            const Outcome r = run({"--settings", path("shape.toml"), "--screenshot", png, "--script", path("shot.nbs")});
            EXPECT_EQ(r.code, 0) << s.what << ": " << r.err;
            if (r.code != 0) continue;
            if (const char* keep = std::getenv("NB_SHOTS"); keep && *keep) {
                fs::create_directories(keep);
                fs::copy_file(png, fs::path(keep) / (name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png"),
                              fs::copy_options::overwrite_existing);
            }
            out.push_back({load(png), Viewport::fit(s.w, s.h, s.w, s.h), s.what});
        }
        EXPECT_EQ(out.size(), std::size(kShapes));
        return out;
    }
    // A label's ink in its colour inside its box, and none of that colour just outside it.
    void expectLabel(const Shot& s, const char* name, float band = 12) {
        const DrawCmd* c = drawnText(name);
        if (!c) return;
        const RefRect box{c->x, c->y, c->w, c->h};
        EXPECT_GT(s.count(box, c->color), 4) << s.shape << ": " << name << " \"" << c->text << "\" is drawn";
        EXPECT_EQ(s.outside(box, band, c->color), 0) << s.shape << ": " << name << " \"" << c->text
                                                      << "\" stays in its box";
    }

    std::unique_ptr<scenario::HarnessGame> game_;
};

RefRect bannerAt(BannerPlacement p) {
    const auto r = SimulatedAdService::bannerRect(p);
    return {r.x, r.y, r.w, r.h};
}

const std::string kQuestion = "store set tutorial 1\nseed 3\nload Add\nrun 1.6\n";

TEST_F(Screens, ARightAnswerTurnsItsCardWithACheckAndThePoints) {
    for (const Shot& s : shots("right", kQuestion + "tap Right\nrun 0.05\n")) {
        SCOPED_TRACE(s.shape);
        EXPECT_GT(s.share(rect("RightText"), style::kMint), 0.35f) << "the right look";
        EXPECT_GT(s.share(rect("rightBadge"), style::kInk), 0.3f) << "the badge";
        EXPECT_GT(s.share(rect("rightSymbol"), style::kPaper), 0.08f) << "its check";
        EXPECT_GT(s.share(rect("points"), style::kInk), 0.4f) << "the points' pill";
        expectLabel(s, "pointsText", 6);
        EXPECT_LT(s.share(rect("Wrongtext"), style::kCoral), 0.02f) << "the other card is not marked";
    }
}

TEST_F(Screens, AWrongAnswerCrossesItsCardAndRingsTheRightOne) {
    for (const Shot& s : shots("wrong", kQuestion + "tap Wrong\nrun 0.05\n")) {
        SCOPED_TRACE(s.shape);
        EXPECT_GT(s.share(rect("Wrongtext"), style::kCoral), 0.35f) << "the wrong look";
        EXPECT_GT(s.share(rect("wrongBadge"), style::kInk), 0.3f) << "the cross's badge";
        EXPECT_GT(s.share(rect("wrongSymbol"), style::kPaper), 0.08f) << "its cross";
        const RefRect card = rect("RightText");
        EXPECT_GT(s.outside(card, 10, style::kMint), 200) << "the ring round the right card";
        EXPECT_GT(s.share(rect("rightBadge"), style::kInk), 0.3f) << "and its check";
    }
}

TEST_F(Screens, ATimeOutRingsTheRightCardAndSaysTheTimeIsUp) {
    for (const Shot& s : shots("timeout", kQuestion + "run 3.45\n")) {
        SCOPED_TRACE(s.shape);
        const RefRect pill = rect("timeUp");
        EXPECT_GT(s.share(pill, style::kCoral), 0.4f);
        EXPECT_GT(s.count(pill, style::kInk, 60), 20) << "its words on it";
        EXPECT_GT(s.outside(rect("RightText"), 10, style::kMint), 200);
    }
}

TEST_F(Screens, TheClocksLastSecondsAreWarmAndThick) {
    for (const Shot& s : shots("warning", kQuestion + "run 2.4\n")) {
        SCOPED_TRACE(s.shape);
        const RefRect bar = rect("timeBar");
        EXPECT_GT(bar.h, style::kTimeBarSize.y * 1.3f) << "thicker than the calm bar";
        // The drawn fill: the bar's box is its whole length, the fill its share of it.
        const GameObject& o = *engine().find("timeBar");
        const RefRect fill{bar.x, bar.y, bar.w * o.get<Image>()->fillAmount(), bar.h};
        EXPECT_GT(s.share(fill, style::kCoral, 70), 0.5f) << "in the warning colour";
    }
}

TEST_F(Screens, TheFailPanelSaysNewBestBesideTheScoreAndTheBest) {
    const std::string script =
        "store set tutorial 1\nstore set highscore 20\nseed 3\nload Add\nrun 0.5\nstore set Score 25\nload Add\n"
        "run 1.6\nstore set Counter 2\ntap Wrong\nrun 0.6\n";
    for (const Shot& s : shots("newbest", script)) {
        SCOPED_TRACE(s.shape);
        EXPECT_GT(s.share(rect("newBestBadge"), style::kAmber), 0.45f);
        expectLabel(s, "newBestText", 6);
        expectLabel(s, "scoreText1");
        expectLabel(s, "failBest");
        EXPECT_EQ(engine().find("failBest")->get<Text>()->text, "BEST 25");
    }
}

TEST_F(Screens, ALevelDoneIsSaidOverTheNextLevel) {
    for (const Shot& s : shots("leveldone", "store set Levels 7\nload GamePlay\nrun 0.5\nclick Right\nrun 0.5\n")) {
        SCOPED_TRACE(s.shape);
        EXPECT_GT(s.share(rect("doneBadge"), style::kMint), 0.45f);
        expectLabel(s, "doneTitle");
        EXPECT_EQ(engine().find("doneTitle")->get<Text>()->text, "LEVEL 7 DONE");
    }
}

TEST_F(Screens, TheShareSheetShowsTheLinkWholeInsideItsWell) {
    for (const Shot& s : shots("share", "load MainMenu\nrun 0.2\nclick OnAndroidTextSharingClick\nrun 0.1\n")) {
        SCOPED_TRACE(s.shape);
        const RefRect sheet = backend::ShareSheet::kSheet;
        const RefRect well{56, sheet.y + 96, 608, 196};
        const RefRect link{well.x + 24, well.y + 126, well.w - 48, 56};
        EXPECT_GT(s.count(link, style::kSky), 40) << "the link is drawn";
        // None of it runs past the well's inner edge or below it.
        EXPECT_EQ(s.count({link.x + link.w + 2, link.y, well.x + well.w - (link.x + link.w) - 2, link.h}, style::kSky),
                  0);
        EXPECT_EQ(s.count({well.x, well.y + well.h + 2, well.w, 40}, style::kSky), 0);
    }
}

TEST_F(Screens, TheAdTestPanelKeepsItsButtonsClearOfTheTopBanners) {
    for (const Shot& s : shots("adpanel", "load AdTestPanel\nrun 0.3\nclick ShowBanner\nclick ShowBannerLarge\nrun 0.2\n")) {
        SCOPED_TRACE(s.shape);
        EXPECT_GT(s.share(rect("OpenScene"), style::kSky), 0.6f) << "MENU is not under a banner";
        for (BannerPlacement p : {BannerPlacement::TopLeft, BannerPlacement::TopRightLarge}) {
            const auto b = bannerAt(p);
            EXPECT_GT(s.share(b, Color::rgb(0xe9e9e9), 20), 0.5f) << "the banner is drawn";
        }
        // The large banner's name on one line inside it: ink along its middle.
        const auto large = bannerAt(BannerPlacement::TopRightLarge);
        EXPECT_GT(inkIn(s.img, s.v, large.x + 80, large.y + large.h / 2 - 14, large.w - 90, 28), 10);
    }
}

TEST_F(Screens, TheMenuKeepsLongBestsOnOneLineInTheirBoxes) {
    const std::string script =
        "store set highscore 2147483647\nstore set highscore1 1000\nstore set highscore2 -2147483648\n"
        "store set highscore3 99999\nload MainMenu\nrun 0.5\n";
    for (const Shot& s : shots("menu", script)) {
        SCOPED_TRACE(s.shape);
        for (const char* best : {"highScoreText", "highScoreText2X", "highScoreText3X", "highScoreTextInverse"})
            expectLabel(s, best, 10);
        EXPECT_EQ(drawnText("highScoreText")->text, "2147483647");
        EXPECT_EQ(drawnText("highScoreText3X")->text, "-2147483648");
    }
}

TEST_F(Screens, ReducedMotionInTheSettingsRemovesTheFadeAndTheShake) {
    // A question a tenth of a second in, and after a wrong answer: with reduced motion the
    // backdrop is already at its own colour and the dice stand where they stood.
    const std::string early = kQuestion.substr(0, kQuestion.find("run")) + "run 0.1\n";
    const std::string settled = kQuestion;
    const std::string shaken = kQuestion + "tap Wrong\nrun 0.15\n";
    const RefRect backdrop{0, 150, 14, 600};  // a strip at the left edge, beside the dice table
    auto picture = [&](const std::string& script, bool reduced) {
        write("motion.toml", std::string("[window]\nwidth = 450\nheight = 800\n[game]\nreduced_motion = ") +
                                 (reduced ? "true" : "false") + "\n");
        write("motion.nbs", script);
        const Outcome r = run({"--settings", path("motion.toml"), "--screenshot", path("motion.png"), "--script",
                               path("motion.nbs")});
        EXPECT_EQ(r.code, 0) << r.err;
        return Shot{load(path("motion.png")), Viewport::fit(450, 800, 450, 800), "450 x 800"};
    };
    auto mean = [](const Shot& s, const RefRect& r) {
        long sum = 0, n = 0;
        for (int y = int(s.v.py(r.y)); y < int(s.v.py(r.y + r.h)); ++y)
            for (int x = int(s.v.px(r.x)); x < int(s.v.px(r.x + r.w)); ++x) {
                const Rgb c = at(s.img, x, y);
                sum += c.r + c.g + c.b;
                ++n;
            }
        return double(sum) / double(n);
    };
    for (bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        const double early_ = mean(picture(early, reduced), backdrop), settled_ = mean(picture(settled, reduced), backdrop);
        if (reduced)
            EXPECT_NEAR(early_, settled_, 1.0) << "no fade";
        else
            EXPECT_LT(early_, settled_ - 30) << "the backdrop comes up from dark";
        place(settled);
        const RefRect die = rect("objects0 copy");
        const Shot still = picture(settled, reduced), after = picture(shaken, reduced);
        // The die's own pixels, before and after the wrong answer.
        const int moved = [&] {
            int n = 0;
            for (int y = int(still.v.py(die.y)); y < int(still.v.py(die.y + die.h)); ++y)
                for (int x = int(still.v.px(die.x)); x < int(still.v.px(die.x + die.w)); ++x)
                    n += at(still.img, x, y).distance(at(after.img, x, y)) > 60;
            return n;
        }();
        if (reduced)
            EXPECT_EQ(moved, 0) << "the dice stand still";
        else
            EXPECT_GT(moved, 20) << "the camera shakes";
    }
}

// A history put in by the script: eight runs, a practice round and a daily attempt.
const std::string kHistory =
    "date 2026-12-24\n"
    "history add run Add 7 RRRRRRRW 900 1100 1300\n"
    "history add run DoubleIT 36 RRRRRRRRRT 800 1500 2100 700\n"
    "history add run TrippleIT 54 RRRRRRRRRW 1900 2300 1200\n"
    "history add run InverseIT 25 RRRRRW 1400 1700 2600\n"
    "history add run Add 12 RRRRRRRRRRRRW 1200 900 1000 3100\n"
    "history add run NextNumber 45 RRRRRRRRRW 1600 1300\n"
    "history add run Avarage 30 RRRRRRT 2400 3300 2900 4100\n"
    "history add run Add 15 RRRRRRRRRRRRRRRW 800 950 1100 600\n"
    "history add practice Add 8 RRRWRRRRWR 2000 2500 3000 5200\n"
    "history add daily Daily 13 RRRWRRRRRRRRWRR 1500 1800 2200\n";

TEST_F(Screens, TheStatsChartAndHistogramAreDrawnInTheirCardsWithTheTableReadable) {
    for (const Shot& s : shots("stats", kHistory + "load Stats\nrun 0.3\n")) {
        SCOPED_TRACE(s.shape);
        // The chart: its dots, and the line between each two of them, in the line's colour;
        // nothing of that colour just outside the chart's card.
        const RefRect chart = rect("statsChart");
        EXPECT_GT(s.count(chart, style::kAmber), 60) << "the chart is drawn";
        EXPECT_EQ(s.outside(chart, 10, style::kAmber), 0) << "the chart stays in its card";
        // The runs' modes, in the script's order, by their colours.
        const Color modes[] = {style::kAmber, style::kSky, style::kMint, style::kRose,
                               style::kAmber, style::kLilac, style::kLime, style::kAmber};
        for (int i = 0; i < 8; ++i) {
            const std::string dot = "statsChartDot" + std::to_string(i);
            EXPECT_GT(s.share(rect(dot.c_str()), style::kAmber), 0.25f) << dot << "'s ring";
            EXPECT_GT(s.share(rect((dot + "Mode").c_str()), modes[i]), 0.4f) << dot << " in its mode's colour";
            if (i == 7) continue;
            const RefRect a = rect(dot.c_str()), b = rect(("statsChartDot" + std::to_string(i + 1)).c_str());
            const float mx = (a.x + a.w / 2 + b.x + b.w / 2) / 2, my = (a.y + a.h / 2 + b.y + b.h / 2) / 2;
            EXPECT_GT(s.count({mx - 5, my - 5, 10, 10}, style::kAmber), 0) << "the line from run " << i;
        }
        // The histogram: each bar filled in its colour, none of it outside the card.
        const RefRect times = rect("statsTimes");
        EXPECT_EQ(s.outside(times, 10, style::kSky), 0) << "the bars stay in their card";
        int bars = 0;
        for (int i = 0; i < 11; ++i) {
            const std::string bar = "statsTimesBar" + std::to_string(i);
            GameObject* o = engine().find(bar);
            if (!o) continue;
            ++bars;
            EXPECT_GT(s.share(rect(bar.c_str()), style::kSky), 0.6f) << bar;
        }
        EXPECT_EQ(bars, 8) << "a bar for each half second that has answers";
        // The words: each label drawn inside its own box (most lie close to their neighbours: a
        // narrow band).
        for (const char* name : {"StatsTitle", "onExportCaption"}) expectLabel(s, name);
        for (const char* name : {"statsSummary", "statsChartCaption", "statsTimesCaption", "statsMedian",
                                 "statsChartAxis2", "statsHeadMode", "statsAddName", "statsAddPLAYS", "statsAddBEST", "statsAddRIGHT",
                                 "statsNextNumberName", "statsDailyMEDIAN", "statsDailySTREAK"})
            expectLabel(s, name, 3);
        EXPECT_EQ(drawnText("statsAddBEST")->text, "15");
        EXPECT_EQ(drawnText("statsAddRIGHT")->text, "91 %");
        EXPECT_EQ(drawnText("statsChartAxis2")->text, "60");
    }
}

TEST_F(Screens, AnEmptyStatsScreenSaysHowToFillIt) {
    for (const Shot& s : shots("stats-empty", "load Stats\nrun 0.3\n")) {
        SCOPED_TRACE(s.shape);
        for (const char* name : {"StatsTitle", "statsEmptyTitle", "statsEmptyLine", "onPracticeCaption"})
            expectLabel(s, name);
        EXPECT_GT(s.share(rect("onPractice"), style::kMint), 0.5f);
        EXPECT_EQ(engine().find("statsChart"), nullptr) << "no empty chart";
    }
}

}  // namespace
}  // namespace nb::sdl
