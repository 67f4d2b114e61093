// The SDL backend's pieces that need no window: the letterbox, the overlays' rules and the
// synthesised sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backends/common/damage.h"
#include "backends/sdl/overlays.h"
#include "backends/sdl/shape_mask.h"
#include "backends/sdl/synth.h"
#include "backends/sdl/viewport.h"

namespace nb::sdl {
namespace {

TEST(Viewport, FitsThePortraitStageAndMapsPointsBack) {
    struct Case {
        int outW, outH, winW, winH;
        float scale, offX, offY;
    };
    const Case cases[] = {
        {450, 800, 450, 800, 0.625f, 0, 0},       // the default window, exactly 9:16
        {900, 1600, 450, 800, 1.25f, 0, 0},       // the same window on a 2x screen
        {1000, 800, 1000, 800, 0.625f, 275, 0},   // too wide: bars left and right
        {450, 1000, 450, 1000, 0.625f, 0, 100},   // too tall: bars above and below
    };
    for (const Case& c : cases) {
        const Viewport v = Viewport::fit(c.outW, c.outH, c.winW, c.winH);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offsetX, c.offX);
        EXPECT_FLOAT_EQ(v.offsetY, c.offY);
        // A point of the stage goes out to the window and comes back where it was.
        for (Vec2 ref : {Vec2{0, 0}, Vec2{360, 640}, Vec2{719, 1279}, Vec2{123.5f, 987.25f}}) {
            const Vec2 w = v.refToWindow(ref);
            const Vec2 back = v.windowToRef(w.x, w.y);
            EXPECT_NEAR(back.x, ref.x, 1e-3);
            EXPECT_NEAR(back.y, ref.y, 1e-3);
            const Vec2 touch = v.touchToRef(w.x / c.winW, w.y / c.winH);
            EXPECT_NEAR(touch.x, ref.x, 1e-2);
            EXPECT_NEAR(touch.y, ref.y, 1e-2);
        }
    }
}

TEST(Viewport, TapsOnTheBarsLieOutsideTheStage) {
    const Viewport v = Viewport::fit(1000, 800, 1000, 800);
    EXPECT_FALSE(v.contains(v.windowToRef(100, 400)));   // left bar
    EXPECT_TRUE(v.contains(v.windowToRef(500, 400)));    // middle
    EXPECT_FALSE(v.contains(v.windowToRef(900, 400)));   // right bar
    const Vec2 corner = v.windowToRef(275, 0);
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
}

// ---------------------------------------------------------------------------------------------

TEST(NoticeBanner, OneMessageAtATimeUntilDismissed) {
    NoticeBanner b;
    EXPECT_FALSE(b.visible());
    b.push("The progress file could not be read; it now lies at /x/progress.sqlite3.damaged.");
    b.push("Progress is not being saved.");
    b.push("Progress is not being saved.");  // the same notice twice shows once
    ASSERT_TRUE(b.visible());
    EXPECT_EQ(b.pending(), 2u);
    DrawList list;
    b.append(list);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const DrawCmd& c) {
        return c.kind == DrawCmd::Kind::Text && c.text == b.current();
    }));
    // The banner stays at the top, inside the stage, and is tall enough for long messages.
    EXPECT_GE(b.rect().y, 0);
    EXPECT_LE(b.rect().x + b.rect().w, 720);
    EXPECT_GE(b.rect().h, 70);
    b.dismiss();
    EXPECT_EQ(b.current(), "Progress is not being saved.");
    b.dismiss();
    EXPECT_FALSE(b.visible());
}

// ---------------------------------------------------------------------------------------------

TEST(Synth, TwoShortSoftSounds) {
    struct Case {
        const char* clip;
        double minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{"tap", 0.03, 0.15}, Case{"buzz", 0.15, 0.5}}) {
        for (int rate : {44100, 48000}) {
            SCOPED_TRACE(c.clip);
            const std::vector<float> s = synthesize(c.clip, rate);
            ASSERT_FALSE(s.empty());
            const double seconds = double(s.size()) / rate;
            EXPECT_GE(seconds, c.minSeconds);
            EXPECT_LE(seconds, c.maxSeconds);
            float peak = 0;
            double sum = 0;
            for (float v : s) {
                peak = std::max(peak, std::fabs(v));
                sum += v;
            }
            EXPECT_GT(peak, 0.05f);  // audible
            EXPECT_LT(peak, 0.4f);   // and quiet
            EXPECT_LT(std::fabs(sum / double(s.size())), 0.02);  // no offset to thump the speaker
            // Starts and ends at silence: no click at either end.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
            // No sharp edges: neighbouring samples stay close.
            float jump = 0;
            for (std::size_t i = 1; i < s.size(); ++i) jump = std::max(jump, std::fabs(s[i] - s[i - 1]));
            EXPECT_LT(jump, 0.1f);
        }
    }
}

TEST(Synth, TheBuzzIsLowAndTheTapIsNot) {
    // Zero crossings a second, roughly twice the main pitch.
    auto crossings = [](const std::vector<float>& s, int rate) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n / (double(s.size()) / rate) / 2;
    };
    const double buzz = crossings(synthesize("buzz", 48000), 48000);
    const double tap = crossings(synthesize("tap", 48000), 48000);
    EXPECT_LT(buzz, 260);
    EXPECT_GT(buzz, 120);
    EXPECT_GT(tap, 500);
}

TEST(Synth, UnknownClipsAndSillyRatesGiveNothing) {
    EXPECT_TRUE(synthesize("boom", 48000).empty());
    EXPECT_TRUE(synthesize("", 48000).empty());
    EXPECT_TRUE(synthesize("tap", 0).empty());
}

// ---------------------------------------------------------------------------------------------

TEST(ShapeMask, CoverageIsExactForStraightEdgesAndUnitesOverlaps) {
    // A square from 0.25 to 0.6875 of an 8 x 8 mask: pixels 2 to 4 whole, row and column 5 half.
    const VectorShape square{{{{0.25f, 0.25f}, {0.6875f, 0.25f}, {0.6875f, 0.6875f}, {0.25f, 0.6875f}}}};
    const auto m = shapeCoverage(square, 8, 8);
    auto at = [&](int x, int y) { return int(m[std::size_t(y) * 8 + x]); };
    EXPECT_EQ(at(1, 1), 0);
    EXPECT_EQ(at(2, 2), 255);
    EXPECT_EQ(at(4, 4), 255);
    EXPECT_EQ(at(5, 3), 128);
    EXPECT_EQ(at(3, 5), 128);
    EXPECT_EQ(at(5, 5), 64);
    EXPECT_EQ(at(6, 6), 0);
    // The same square twice is still the square (non-zero rule), not twice as dense or a hole.
    VectorShape twice = square;
    twice.contours.push_back(square.contours[0]);
    EXPECT_EQ(shapeCoverage(twice, 8, 8), m);
}

TEST(ShapeMask, TheHeartIsOneSmoothSymmetricShape) {
    const VectorShape* heart = vectorShape("heart");
    ASSERT_NE(heart, nullptr);
    for (int size : {32, 52, 85}) {
        SCOPED_TRACE(size);
        const auto m = shapeCoverage(*heart, size, size);
        int edge = 0, inside = 0;
        for (int y = 0; y < size; ++y) {
            // One run per row: no stripes between bars.
            int runs = 0;
            bool in = false;
            for (int x = 0; x < size; ++x) {
                const int c = m[std::size_t(y) * size + x];
                if (c >= 128 && !in) ++runs;
                in = c >= 128;
                edge += c > 0 && c < 255;
                inside += c == 255;
                // Mirror symmetric, to rounding.
                EXPECT_NEAR(c, int(m[std::size_t(y) * size + (size - 1 - x)]), 40) << x << "," << y;
            }
            // The two lobes may be two runs near the top; below the dip every row is one.
            if (y > size / 3) {
                EXPECT_LE(runs, 1) << "row " << y;
            }
        }
        EXPECT_GT(inside, size * size / 3) << "a solid heart";
        EXPECT_GT(edge, size) << "with anti-aliased edges, not a staircase";
    }
}

}  // namespace
}  // namespace nb::sdl
