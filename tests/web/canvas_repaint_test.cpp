// Repainting the canvas only where frames differ: the picture stays what a whole repaint of the
// same frame would give, through the menu, a question and its fade, lost lives, the fail panel
// and the share sheet, on a canvas that fills the stage and on letterboxed ones; a change of one
// label repaints about that label only, and a running time bar a strip.
#include "backends/web/canvas_repaint.h"

#include <gtest/gtest.h>

#include "platform/palette.h"
#include "tests/game_scenes.h"
#include "tests/web/web_fixture.h"

namespace nb {

void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << "}";
}

namespace web {
namespace {

using test::Game;
using test::GameCanvas;

using testing::gameScenes;

TEST(CanvasRepaint, TheStageAndItsMarginsInDevicePixels) {
    struct Case {
        const char* what;
        float cssW, cssH, dpr;
        PixelRect stage;
        std::vector<PixelRect> margins;
    } cases[] = {
        {"the stage's own shape", 450, 800, 1, {0, 0, 450, 800}, {}},
        {"a phone at 3x: margins above and below", 390, 844, 3, {0, 226, 1170, 2306},
         {{0, 0, 1170, 226}, {0, 2306, 1170, 2532}}},
        {"a landscape window at 2x: margins left and right", 1280, 720, 2, {875, 0, 1685, 1440},
         {{0, 0, 875, 1440}, {1685, 0, 2560, 1440}}},
        // 180.5 pixels of stage from x = 60.25: the pixels it only partly covers are margins too.
        {"a stage edge inside a pixel", 301, 320, 1, {60, 0, 241, 320}, {{0, 0, 61, 320}, {240, 0, 301, 320}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Viewport v = Viewport::fit(c.cssW, c.cssH, c.dpr);
        EXPECT_EQ(stagePixels(v), c.stage);
        EXPECT_EQ(marginPixels(v), c.margins);
    }
}

TEST(CanvasRepaint, ATextReachesWhereThePagesFontPutsItAndIsMeasuredOnce) {
    test::FakeCanvas canvas;
    CanvasRepaint repaint;
    const Viewport v = Viewport::fit(450, 800, 1);  // 0.625 pixels per unit
    DrawCmd label;
    label.kind = DrawCmd::Kind::Text;
    label.x = 100, label.y = 200, label.w = 100, label.h = 40;
    label.fontSize = 20;
    label.color = Color::rgb(0xffffff);
    label.text = "a label longer than its box";  // 27 characters: 324 units wide in the fake's font
    // Centred on the box (150): 324 units wide, 24 high; 2 pixels of antialiasing around.
    const PixelRect expected{int(std::floor((150 - 162) * 0.625f)) - 2, int(std::floor(208 * 0.625f)) - 2,
                             int(std::ceil((150 + 162) * 0.625f)) + 2, int(std::ceil(232 * 0.625f)) + 2};
    EXPECT_EQ(repaint.bounds(label, v, canvas), expected);
    label.x += 50;  // the same label moved: measured before, only placed again
    EXPECT_EQ(repaint.bounds(label, v, canvas).x0, int(std::floor((200 - 162) * 0.625f)) - 2);
    EXPECT_EQ(canvas.measured, 1);
    repaint.fontsChanged();
    repaint.bounds(label, v, canvas);
    EXPECT_EQ(canvas.measured, 2) << "new fonts: measured again";
    label.color.a = 0;
    EXPECT_TRUE(repaint.bounds(label, v, canvas).empty()) << "an invisible label touches nothing";
}

// Plays on a painted canvas and, after every frame, compares it with the frame painted whole.
struct Checked {
    explicit Checked(GameCanvas canvas) : g("MainMenu", gameScenes(), withRaster(canvas)) {
        g.afterFrame = [this] { check(); };
        check();
    }
    static GameCanvas withRaster(GameCanvas c) {
        c.raster = true;
        return c;
    }
    void check() {
        ++checks;
        const DrawList& shown = g.game->presented();
        const Color bars = stageEdgeColor(shown, palette::kInk);
        const test::FakeCanvas::Picture whole = g.page.fake.whole(shown, bars);
        const test::FakeCanvas::Picture& screen = g.page.fake.screen;
        ASSERT_EQ(screen.size(), whole.size());
        const auto diff = std::mismatch(screen.begin(), screen.end(), whole.begin());
        ASSERT_TRUE(diff.first == screen.end())
            << "frame " << g.game->framesRun() << " of " << g.game->engine().sceneName() << " differs at pixel ("
            << (diff.first - screen.begin()) % g.game->viewport().pixelW << ", "
            << (diff.first - screen.begin()) / g.game->viewport().pixelW << ")";
        const Color& told = g.page.fake.lastBars;
        EXPECT_TRUE(told.r == bars.r && told.g == bars.g && told.b == bars.b) << "the page takes the margins' colour";
    }
    void playUntil(const std::function<bool()>& done, double ms = 10000) {
        g.framesAsAsked(ms, done);
        ASSERT_TRUE(done());
    }
    bool active(const char* name) {
        const GameObject* o = g.game->engine().find(name);
        return o && o->activeInHierarchy();
    }
    Game g;
    int checks = 0;
};

class Repainted : public ::testing::TestWithParam<GameCanvas> {};

TEST_P(Repainted, AQuestionItsFadeLostLivesAndTheFailPanelLookAsIfPaintedWhole) {
    Checked c(GetParam());
    c.g.framesAsAsked(1000);
    c.g.tapObject("onPlay");
    c.playUntil([&] { return c.g.game->engine().sceneName() == "Add" && c.active("tutorialOkButton"); });
    c.g.tapObject("tutorialOkButton");
    for (int lost = 1; lost <= 3; ++lost) {
        // Into the question's fade, then the bar running, then a wrong answer.
        const std::uint64_t load = c.g.game->engine().sceneLoads();
        c.g.framesAsAsked(2000, [&] { return c.active("Wrong") && c.g.game->engine().sceneLoads() == load; });
        c.g.framesAsAsked(500);
        c.g.tapObject("Wrong");
        c.playUntil([&] { return c.g.store.getInt("Counter", 0) == lost; });
        if (lost < 3) c.playUntil([&] { return c.g.game->engine().sceneLoads() > load; });
    }
    c.playUntil([&] { return c.active("Failedpanel"); });
    c.g.framesAsAsked(3000);  // the panel settles and the continue button gets ready
    EXPECT_GT(c.checks, 150);
}

TEST_P(Repainted, TheShareSheetOpensAndClosesWithoutATrace) {
    Checked c(GetParam());
    c.g.framesAsAsked(1000);
    c.g.tapObject("OnAndroidTextSharingClick");
    ASSERT_TRUE(c.g.game->sheet().isOpen());
    c.g.framesAsAsked(500);
    c.g.key(Key::Escape);
    c.check();
    EXPECT_FALSE(c.g.game->sheet().isOpen());
    c.g.framesAsAsked(500);
}

// The stage's own shape; wider, with margins left and right and the stage's edges inside a
// pixel; so wide that the stage is under half of it (a change of the margins' colour is more
// than a change of the stage); taller at 1.5x, with the top and bottom edges inside a pixel.
const GameCanvas kCanvases[] = {{180, 320, 1}, {301, 320, 1}, {641, 320, 1}, {160, 346, 1.5f}};
std::string canvasName(const ::testing::TestParamInfo<GameCanvas>& info) {
    const char* names[] = {"StageShaped", "Wide", "VeryWide", "TallAtOneAndAHalf"};
    return names[info.index];
}
INSTANTIATE_TEST_SUITE_P(Canvases, Repainted, ::testing::ValuesIn(kCanvases), canvasName);

// The bands a frame painted, from the `from`th on: a few, each meeting `near` (device pixels).
void expectBandsMeet(const test::FakeCanvas& canvas, std::size_t from, const PixelRect& near, std::size_t most) {
    ASSERT_GT(canvas.bands.size(), from) << "something was painted";
    EXPECT_LE(canvas.bands.size() - from, most);
    for (std::size_t i = from; i < canvas.bands.size(); ++i)
        EXPECT_TRUE(canvas.bands[i].overlaps(near)) << ::testing::PrintToString(canvas.bands[i]);
}

PixelRect pixelsOf(const Game& g, const GameObject& o, float margin) {
    const backend::RefRect r = backend::referenceRect(g.game->engine(), o).grown(margin);
    const Viewport& v = g.game->viewport();
    return {int(v.offsetX + r.x * v.scale), int(v.offsetY + r.y * v.scale), int(v.offsetX + (r.x + r.w) * v.scale),
            int(v.offsetY + (r.y + r.h) * v.scale)};
}

TEST(CanvasRepaint, ALabelThatChangesRepaintsTheBandsAboutItOnly) {
    Checked c({390, 844, 1});  // 390 x 844 pixels: 7 bands
    c.g.framesAsAsked(1000);
    GameObject* best = c.g.game->engine().find("highScoreText");
    ASSERT_NE(best, nullptr);
    auto change = [&](const char* text) {
        const std::size_t before = c.g.page.fake.bands.size();
        best->get<Text>()->text = text;
        c.g.game->wake();
        c.g.framesAsAsked(500);
        return before;
    };
    // The label's box, with room for its glyphs: one band, two where it crosses into the next.
    expectBandsMeet(c.g.page.fake, change("7"), pixelsOf(c.g, *best, 20), 2);
    // A text running out of its box, and back: its glyphs outside the box go with it.
    change("a best score far too long for the box it is in");
    change("8");
    EXPECT_GE(c.checks, 4);
}

TEST(CanvasRepaint, ARunningTimeBarRepaintsTheBandsOfItsEnd) {
    Game g("MainMenu", gameScenes(), {390, 844, 3});  // 1170 x 2532 pixels: 20 bands
    g.store.setInt("tutorial", 1);
    g.framesAsAsked(1000);
    g.tapObject("onPlay");
    g.framesAsAsked(3000, [&] {
        const GameObject* fade = g.game->engine().find("Fadepanel");
        return g.game->engine().sceneName() == "Add" &&
               (!fade || !fade->activeInHierarchy() || fade->get<Image>()->color.a <= 0);
    });
    const GameObject* bar = g.game->engine().find("timeBar");
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const std::size_t before = g.page.fake.bands.size();
        g.frames(1);
        // The bar's end only (the damage logic's strip): the band it lies in, or the two it
        // crosses.
        expectBandsMeet(g.page.fake, before, pixelsOf(g, *bar, 10), 2);
    }
}

}  // namespace
}  // namespace web
}  // namespace nb
