// Repainting the canvas only where frames differ: the picture stays what a whole repaint of the
// same frame would give, through the menu, a question and its fade, lost lives, the fail panel
// and the share sheet, on a canvas that fills the stage and on letterboxed ones; a change of one
// label repaints about that label only, and a running time bar a strip. While a panel fades
// over the stage the page composes it as a layer: each canvas still equals its own whole
// repaint, the composed picture equals the frame painted on one canvas, and a frame of the fade
// paints no pixel.
#include "backends/web/canvas_repaint.h"

#include <gtest/gtest.h>

#include <sstream>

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

// The first pixel where the composed page and one canvas differ by more than float rounding, or
// -1. Left out: the stage's edge pixels that it covers only in part. On one canvas they show
// the margins' colour, a cover's included, under what the stage has there, with the cover laid
// over that again; composed, the cover is laid over them once.
long long firstDifference(const test::FakeCanvas::Picture& a, const test::FakeCanvas::Picture& b,
                          const Viewport& v) {
    if (a.size() != b.size()) return 0;
    const PixelRect stage = stagePixels(v);
    const PixelRect whole{int(std::ceil(v.offsetX)), int(std::ceil(v.offsetY)),
                          int(std::floor(v.offsetX + kRefWidth * v.scale)),
                          int(std::floor(v.offsetY + kRefHeight * v.scale))};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PixelRect at{int(i) % v.pixelW, int(i) / v.pixelW, int(i) % v.pixelW + 1, int(i) / v.pixelW + 1};
        if (stage.contains(at) && !whole.contains(at)) continue;
        if (std::abs(a[i].r - b[i].r) > 1e-4f || std::abs(a[i].g - b[i].g) > 1e-4f ||
            std::abs(a[i].b - b[i].b) > 1e-4f)
            return (long long)i;
    }
    return -1;
}

std::string describe(const test::FakeCanvas& page, const DrawList& frame, std::size_t at) {
    const auto c = page.composed()[at], w = page.whole(frame, stageEdgeColor(frame, palette::kInk))[at];
    const auto b = page.screen[at], t = page.top[at];
    std::ostringstream o;
    o << ": composed " << c.r << " " << c.g << " " << c.b << ", one canvas " << w.r << " " << w.g << " " << w.b
      << "; base " << b.r << " " << b.g << " " << b.b << ", top " << t.r << " " << t.g << " " << t.b << " " << t.a;
    if (page.layers.cover) o << ", cover a " << page.layers.cover->a;
    return o.str();
}

// The page as shown against `frame` painted whole on one canvas, and each canvas against the
// same frame shown from nothing on a fresh page.
void expectAsIfPaintedWhole(const test::FakeCanvas& page, const DrawList& frame, const std::string& when) {
    const Color edge = stageEdgeColor(frame, palette::kInk);
    const long long at = firstDifference(page.composed(), page.whole(frame, edge), page.view);
    const int w = page.view.pixelW;
    EXPECT_EQ(at, -1) << when << ": the composed page differs from one canvas at pixel (" << at % w << ", " << at / w
                      << ")" << (at >= 0 ? describe(page, frame, std::size_t(at)) : std::string());
    test::FakeCanvas fresh;
    fresh.raster = true;
    fresh.resize(page.view);
    CanvasRepaint repaint;
    DrawList copy = frame;
    repaint.show(copy, page.view, palette::kInk, fresh);
    EXPECT_TRUE(fresh.layers == page.layers) << when << ": composed as a fresh page would";
    EXPECT_TRUE(fresh.screen == page.screen) << when << ": the base canvas equals its whole repaint";
    if (page.layers.top) {
        EXPECT_TRUE(fresh.top == page.top) << when << ": the top canvas equals its whole repaint";
    }
    const Color& told = page.layers.edge;
    EXPECT_TRUE(told.r == edge.r && told.g == edge.g && told.b == edge.b) << when << ": the browser's bar takes the edge";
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
        if (g.page.fake.layers.top) ++layered;
        expectAsIfPaintedWhole(g.page.fake, g.game->presented(),
                               "frame " + std::to_string(g.game->framesRun()) + " of " + g.game->engine().sceneName());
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
    int checks = 0, layered = 0;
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
    EXPECT_GT(c.layered, 30) << "the fades were composed in layers";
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

// The question's fade: while it runs the page composes the panel as its cover, a frame of it
// paints no band of the base and, on the top canvas, only the bands of the time bar's end (the
// bar runs under the fade), and the cover follows the panel; once it is over the frame is on
// one canvas again. With reduced motion there is no fade and never a layer.
TEST(CanvasRepaint, AFadingPanelIsTheCoverAndAFadeFramePaintsNothing) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        Game g("MainMenu", gameScenes(), {390, 844, 3});
        g.store.setInt("tutorial", 1);
        g.game->setReducedMotion(reduced);
        g.framesAsAsked(1000);
        g.tapObject("onPlay");
        g.framesAsAsked(3000, [&] { return g.game->engine().sceneName() == "Add"; });
        const Image* fade = g.game->engine().find("Fadepanel")->get<Image>();
        const GameObject* bar = g.game->engine().find("timeBar");
        ASSERT_NE(bar, nullptr);
        int layered = 0, light = 0;
        for (int i = 0; i < 120; ++i) {
            const std::size_t base = g.page.fake.baseBands.size(), top = g.page.fake.topBands.size();
            const bool wasLayered = g.page.fake.layers.top;
            g.frames(1);
            const PageLayers& l = g.page.fake.layers;
            const bool fading = fade->gameObject().activeInHierarchy() && fade->color.a > 0 && fade->color.a < 1;
            EXPECT_EQ(l.top, fading) << "frame " << i << ": layered while the panel fades, and only then";
            if (!l.top) continue;
            ++layered;
            ASSERT_TRUE(l.cover.has_value());
            EXPECT_FLOAT_EQ(l.cover->a, fade->color.a);
            EXPECT_FLOAT_EQ(l.cover->r, 0x0b / 255.0f);
            EXPECT_FLOAT_EQ(l.cover->b, 0x24 / 255.0f);
            if (!wasLayered) continue;  // into layers: both canvases painted whole
            EXPECT_EQ(g.page.fake.baseBands.size(), base) << "frame " << i;
            const auto& topBands = g.page.fake.topBands;
            EXPECT_LE(topBands.size() - top, 2u) << "frame " << i;
            for (std::size_t k = top; k < topBands.size(); ++k)
                EXPECT_TRUE(topBands[k].overlaps(pixelsOf(g, *bar, 10))) << ::testing::PrintToString(topBands[k]);
            ++light;
        }
        if (reduced) {
            EXPECT_EQ(layered, 0);
            continue;
        }
        // 1.3 s at 60 frames a second, less its first and last frames.
        EXPECT_GE(layered, 70);
        EXPECT_EQ(light, layered - 1) << "every frame after the first is light";
        EXPECT_FALSE(g.page.fake.layers.cover.has_value()) << "the fade is over";
    }
}

// Frames shown one after another on a letterboxed page (margins above and below): a cover comes,
// fades, has a label over it change, a veil over the whole stage come over it (which the margins
// take too), and goes. After each the composed page equals the frame on one canvas, each canvas
// its own whole repaint; the bands painted on each canvas are as few as the change allows.
TEST(CanvasRepaint, LayersComposeAsOneCanvasThroughACoversComingAndGoing) {
    const Viewport view = Viewport::fit(195, 422, 1);  // 195 x 422 pixels, the stage 195 x 346.7 from y = 37.6
    auto rect = [](float x, float y, float w, float h, Color c) {
        DrawCmd d;
        d.x = x, d.y = y, d.w = w, d.h = h;
        d.color = c;
        return d;
    };
    const DrawCmd backdrop = rect(0, 0, 720, 1280, Color::rgb(0x243b6b));
    const DrawCmd die = rect(300, 200, 120, 120, Color::rgb(0xfdfbf5));
    auto cover = [&](float a) { return rect(0, 0, 720, 1280, Color::rgb(0x0b1024, a)); };
    DrawCmd label = rect(100, 900, 520, 100, Color::rgb(0xffb627));
    DrawCmd movedLabel = label;
    movedLabel.y = 1000;
    const DrawCmd veil = rect(0, 0, 720, 1280, Color::rgb(0x000000, 0.5f));
    const std::size_t all = 4;  // 422 pixels: four bands, the last short
    struct Step {
        const char* what;
        DrawList frame;
        bool layered;
        std::size_t baseBands, topBands;
    } steps[] = {
        {"one canvas", {backdrop, die, label}, false, all, 0},
        {"a cover comes: both canvases whole", {backdrop, cover(0.9f), die, label}, true, all, all},
        {"it fades: nothing painted", {backdrop, cover(0.6f), die, label}, true, 0, 0},
        {"a label over it moves: the top, about it", {backdrop, cover(0.5f), die, movedLabel}, true, 0, 1},
        {"a veil over the stage comes: the top, margins too", {backdrop, cover(0.5f), die, movedLabel, veil}, true, 0,
         all},
        {"the veil stays, the cover fades", {backdrop, cover(0.3f), die, movedLabel, veil}, true, 0, 0},
        {"the cover goes: one canvas again", {backdrop, die, movedLabel}, false, all, 0},
        {"an opaque panel is no cover", {backdrop, cover(1), die, movedLabel}, false, all, 0},
    };
    test::FakeCanvas page;
    page.raster = true;
    page.resize(view);
    CanvasRepaint repaint;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::size_t base = page.baseBands.size(), top = page.topBands.size();
        DrawList frame = s.frame;
        EXPECT_TRUE(repaint.show(frame, view, palette::kInk, page));
        EXPECT_EQ(page.layers.top, s.layered);
        EXPECT_EQ(page.layers.cover.has_value(), s.layered);
        EXPECT_EQ(page.baseBands.size() - base, s.baseBands);
        EXPECT_EQ(page.topBands.size() - top, s.topBands);
        expectAsIfPaintedWhole(page, s.frame, s.what);
    }
    // Shown again unchanged: nothing to do.
    DrawList same = steps[std::size(steps) - 1].frame;
    EXPECT_FALSE(repaint.show(same, view, palette::kInk, page));
}

}  // namespace
}  // namespace web
}  // namespace nb
