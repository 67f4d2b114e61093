// Repainting in two layers: which command is the cover, and what a fade over a draining bar
// repaints in the base and on the screen, frame by frame.
#include <gtest/gtest.h>

#include "backends/common/layered_repaint.h"

namespace nb {
namespace {

DrawCmd rect(float x, float y, float w, float h, float alpha = 1) {
    DrawCmd d;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.color = Color::rgb(0x0b1024);
    d.color.a = alpha;
    return d;
}

PixelRect box(const DrawCmd& c) { return {int(c.x), int(c.y), int(c.x + c.w), int(c.y + c.h)}; }

const PixelRect kOutput{0, 0, 720, 1280};

TEST(CoverIndex, TheFirstTranslucentCommandOverHalfTheStage) {
    const DrawCmd backdrop = rect(0, 0, 720, 1280), bar = rect(60, 780, 600, 26);
    struct Case {
        const char* what;
        DrawList list;
        PixelRect stage;
        std::size_t expected;
    };
    const Case cases[] = {
        {"no cover", {backdrop, bar}, kOutput, 2},
        {"a fading panel over everything", {backdrop, bar, rect(0, 0, 720, 1280, 0.4f), bar}, kOutput, 2},
        {"the first of two", {backdrop, rect(0, 0, 720, 700, 0.5f), rect(0, 0, 720, 1280, 0.5f)}, kOutput, 1},
        {"opaque covers nothing", {backdrop, rect(0, 0, 720, 1280, 1)}, kOutput, 2},
        {"invisible covers nothing", {backdrop, rect(0, 0, 720, 1280, 0)}, kOutput, 2},
        {"a translucent card on a quarter", {backdrop, rect(0, 0, 360, 640, 0.5f)}, kOutput, 2},
        {"half the stage is enough", {backdrop, rect(0, 0, 720, 640, 0.5f)}, kOutput, 1},
        // Letterboxed: the stage is what counts, not the whole window.
        {"a stage-wide veil in a wide window", {backdrop, rect(400, 0, 720, 1280, 0.3f)}, {400, 0, 1120, 1280}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(coverIndex(c.list, box, c.stage), c.expected) << c.what;
}

// A question's frames: backdrop, a die, the time bar, the fade's panel, a button drawn over all.
DrawList frame(float barWidth, float fadeAlpha, float dieY = 400) {
    DrawList l{rect(0, 0, 720, 1280), rect(100, dieY, 100, 100), rect(60, 780, barWidth, 26)};
    if (fadeAlpha > 0) l.push_back(rect(0, 0, 720, 1280, fadeAlpha));
    l.push_back(rect(8, 8, 56, 56));
    return l;
}

TEST(LayeredRepaint, AFadeBlendsTheStageAndRepaintsOnlyTheBarUnderIt) {
    LayeredRepaint r;
    auto show = [&](DrawList next) {
        const RepaintPlan p = r.plan(next, box, kOutput, kOutput);
        r.shown(next, p);
        return p;
    };
    // The first frame: all of it.
    RepaintPlan p = show(frame(600, 0.9f));
    EXPECT_TRUE(p.wholeBase);
    EXPECT_TRUE(p.cover);
    EXPECT_TRUE(p.wholeTop);
    EXPECT_EQ(p.split, 3u);
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{kOutput}));

    // The panel fades and the bar drains: under the panel only the bar; on screen, the stage.
    p = show(frame(596, 0.8f));
    EXPECT_FALSE(p.wholeBase);
    EXPECT_FALSE(p.wholeTop);
    EXPECT_TRUE(p.top.empty()) << "the button over the panel did not change";
    EXPECT_EQ(p.split, 3u);
    EXPECT_EQ(p.base, (std::vector<PixelRect>{{656, 780, 660, 806}}));  // the bar's end
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{kOutput}));

    // The panel holds (the clock waits): the bar alone, in both layers.
    p = show(frame(592, 0.8f));
    EXPECT_EQ(p.base, (std::vector<PixelRect>{{652, 780, 656, 806}}));
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{{652, 780, 656, 806}}));

    // Nothing moves: nothing to do.
    EXPECT_TRUE(r.plan(frame(592, 0.8f), box, kOutput, kOutput).nothing());

    // The fade ends: the stage shows the base once more, and the button stays over it rather
    // than being painted into the base.
    p = show(frame(592, 0));
    EXPECT_FALSE(p.cover);
    EXPECT_EQ(p.split, 3u);
    EXPECT_TRUE(p.base.empty());
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{kOutput}));

    // The bar and a die far from it: two small parts.
    p = show(frame(588, 0, 410));
    EXPECT_EQ(p.base, (std::vector<PixelRect>{{100, 400, 200, 510}, {648, 780, 652, 806}}));
    EXPECT_EQ(p.screen, p.base);
}

TEST(LayeredRepaint, WhatChangesOverTheCoverIsRepaintedThereOnly) {
    // The fade lies under the question: backdrop, panel, then a die and the bar over it.
    auto over = [](float dieY, float fade) {
        return DrawList{rect(0, 0, 720, 1280), rect(0, 0, 720, 1280, fade), rect(100, dieY, 100, 100),
                        rect(60, 780, 600, 26)};
    };
    LayeredRepaint r;
    DrawList next = over(400, 0.9f);
    RepaintPlan p = r.plan(next, box, kOutput, kOutput);
    r.shown(next, p);
    p = r.plan(over(410, 0.8f), box, kOutput, kOutput);
    EXPECT_EQ(p.split, 1u);
    EXPECT_TRUE(p.base.empty());
    EXPECT_EQ(p.top, (std::vector<PixelRect>{{100, 400, 200, 510}}));
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{kOutput}));
}

TEST(LayeredRepaint, ALostOrResizedPictureIsPaintedWhole) {
    LayeredRepaint r;
    DrawList next = frame(600, 0);
    RepaintPlan p = r.plan(next, box, kOutput, kOutput);
    r.shown(next, p);
    EXPECT_TRUE(r.plan(frame(600, 0), box, kOutput, kOutput).nothing());

    r.invalidate();
    p = r.plan(frame(600, 0), box, kOutput, kOutput);
    EXPECT_TRUE(p.wholeBase);
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{kOutput}));
    next = frame(600, 0);
    r.shown(next, p);

    const PixelRect wider{0, 0, 1280, 1280};
    p = r.plan(frame(600, 0), box, wider, {280, 0, 1000, 1280});
    EXPECT_TRUE(p.wholeBase);
    EXPECT_EQ(p.screen, (std::vector<PixelRect>{wider}));
}

}  // namespace
}  // namespace nb
