// What changed between two frames: the commands compared, the parts of the picture to repaint,
// and how separate changes stay separate rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "backends/common/damage.h"

namespace nb {
namespace {

DrawCmd rect(float x, float y, float w, float h, std::uint32_t rgb = 0xffffff) {
    DrawCmd d;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.color = Color::rgb(rgb);
    return d;
}

PixelRect box(const DrawCmd& c) {
    return {int(c.x), int(c.y), int(c.x + c.w), int(c.y + c.h)};
}

TEST(Damage, OnlyWhatChangedIsRepainted) {
    const DrawList base{rect(0, 0, 720, 1280, 0x243b6b), rect(40, 780, 640, 20, 0x1d2440),
                        rect(40, 780, 400, 20, 0xffb627), rect(100, 900, 200, 100)};
    DrawList bar = base;
    bar[2].w = 396;  // the time bar drains a little
    DrawList added = base;
    added.insert(added.begin() + 3, rect(500, 100, 50, 50));
    DrawList removed = base;
    removed.erase(removed.begin() + 1);
    DrawList recolored = base;
    recolored[0].color.a = 0.5f;

    EXPECT_FALSE(damage(base, base, box).has_value());
    const auto b = damage(base, bar, box);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x0, 436);  // only the end that moved: the bar is the same up to it
    EXPECT_EQ(b->x1, 440);  // the old, longer bar's end is covered too
    EXPECT_EQ(b->y0, 780);
    EXPECT_EQ(b->y1, 800);
    const auto a = damage(base, added, box);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x0, 500);
    EXPECT_EQ(a->y1, 150);
    const auto r = damage(base, removed, box);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x0, 40);
    EXPECT_EQ(r->y0, 780);
    EXPECT_EQ(r->x1, 680);
    const auto c = damage(base, recolored, box);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->area(), 720 * 1280);
    EXPECT_TRUE(damage({}, base, box));
    EXPECT_TRUE(damage(base, {}, box));
}

TEST(Damage, SameCommandLooksAtEverythingDrawn) {
    DrawCmd t = rect(1, 2, 3, 4);
    t.kind = DrawCmd::Kind::Text;
    t.text = "7";
    t.fontSize = 48;
    auto changed = [&](auto edit) {
        DrawCmd u = t;
        edit(u);
        return !sameCommand(t, u);
    };
    EXPECT_FALSE(changed([](DrawCmd&) {}));
    EXPECT_FALSE(changed([](DrawCmd& u) { u.source = reinterpret_cast<const GameObject*>(&u); }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.text = "8"; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.fontSize = 50; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.bold = true; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.align = Align::Left; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.oneLine = true; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.color.a = 0.99f; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.radius = 2; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.kind = DrawCmd::Kind::Sprite; }));
    EXPECT_TRUE(changed([](DrawCmd& u) { u.h = 5; }));
}


// Every pixel of `inner` lies in one of `rects`, which do not overlap.
::testing::AssertionResult coveredOnce(const PixelRect& inner, const std::vector<PixelRect>& rects) {
    long long covered = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        covered += inner.intersection(rects[i]).area();
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (rects[i].overlaps(rects[j])) return ::testing::AssertionFailure() << "rectangles " << i << " and " << j << " overlap";
    }
    if (covered != inner.area())
        return ::testing::AssertionFailure() << covered << " of " << inner.area() << " pixels covered";
    return ::testing::AssertionSuccess();
}

// A question's picture, simplified: backdrop, time bar, two dice, a score and a button.
DrawList questionLike() {
    return {rect(0, 0, 720, 1280, 0x243b6b), rect(60, 780, 600, 26, 0x1d2440), rect(60, 780, 598, 26, 0xffb627),
            rect(100, 400, 100, 100), rect(500, 600, 100, 100), rect(300, 40, 120, 60), rect(40, 935, 300, 190)};
}

TEST(DamageRegions, SeparateChangesStaySeparate) {
    const DrawList before = questionLike();
    DrawList after = before;
    after[2].w = 590;  // the bar drains
    after[4].y = 610;  // a die moves far from it
    const auto r = damageRegions(before, after, box);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (PixelRect{650, 780, 658, 806}));  // the bar's end
    EXPECT_EQ(r[1], (PixelRect{500, 600, 600, 710}));
    EXPECT_TRUE(damageRegions(before, before, box).empty());
}

// A bar that only grows or shrinks at its end repaints the end, its rounded corner included;
// anything else about it changing repaints all of it, old and new.
TEST(DamageRegions, ABarThatDrainsRepaintsItsEnd) {
    DrawCmd bar = rect(60, 780, 600, 26, 0xffb627);
    bar.radius = 13;
    struct Case {
        const char* what;
        void (*change)(DrawCmd&);
        PixelRect expected;
    } cases[] = {
        {"shorter", [](DrawCmd& c) { c.w = 590; }, {637, 780, 660, 806}},
        {"longer", [](DrawCmd& c) { c.w = 610; }, {647, 780, 670, 806}},
        {"taller, as a vertical bar grows", [](DrawCmd& c) { c.h = 40; }, {60, 793, 660, 820}},
        {"shorter than its two corners: they change", [](DrawCmd& c) { c.w = 20; }, {60, 780, 660, 806}},
        {"moved as well", [](DrawCmd& c) { c.w = 590, c.x = 61; }, {60, 780, 660, 806}},
        {"another colour as well", [](DrawCmd& c) { c.w = 590, c.color.a = 0.9f; }, {60, 780, 660, 806}},
        {"longer and taller", [](DrawCmd& c) { c.w = 610, c.h = 30; }, {60, 780, 670, 810}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawCmd after = bar;
        c.change(after);
        const auto r = damageRegions(DrawList{bar}, DrawList{after}, box);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0], c.expected);
    }
}

TEST(DamageRegions, WhatCameOrWentAloneIsRepainted) {
    const DrawList before = questionLike();
    DrawList removed = before;
    removed.erase(removed.begin() + 3);  // a die goes: what follows it has not changed
    auto r = damageRegions(before, removed, box);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (PixelRect{100, 400, 200, 500}));

    DrawList added = before;
    added.insert(added.begin() + 4, rect(600, 100, 50, 50));
    r = damageRegions(before, added, box);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (PixelRect{600, 100, 650, 150}));

    // Something gone and something changed further on: both, and nothing in between.
    DrawList both = removed;
    both[4].text = "x";  // was before[5], the score
    r = damageRegions(before, both, box);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (PixelRect{100, 400, 200, 500}));
    EXPECT_EQ(r[1], (PixelRect{300, 40, 420, 100}));
}

TEST(DamageRegions, NearbyChangesJoinAndManyAreCapped) {
    DrawList before;
    for (int i = 0; i < 10; ++i) before.push_back(rect(float(i * 70), float(i * 120), 20, 20));
    DrawList after = before;
    for (auto& c : after) c.color = Color::rgb(0x000000);
    const auto capped = damageRegions(before, after, box, 4);
    EXPECT_LE(capped.size(), 4u);
    for (const DrawCmd& c : before) EXPECT_TRUE(coveredOnce(box(c), capped));

    // Two changes 4 pixels apart cost less as one rectangle than as two passes.
    const DrawList pair{rect(0, 0, 100, 100), rect(104, 0, 100, 100)};
    DrawList moved = pair;
    moved[0].color.a = 0.5f;
    moved[1].color.a = 0.5f;
    const auto joined = damageRegions(pair, moved, box);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0], (PixelRect{0, 0, 204, 100}));
}

TEST(MergeRects, CoverEveryInputWithoutOverlapsWithinTheLimit) {
    std::mt19937 gen(20241224);
    std::uniform_int_distribution<int> pos(0, 400), size(1, 120), count(0, 30), limit(1, 6);
    for (int round = 0; round < 300; ++round) {
        std::vector<PixelRect> in;
        for (int i = count(gen); i > 0; --i) {
            const int x = pos(gen), y = pos(gen);
            in.push_back({x, y, x + size(gen), y + size(gen)});
        }
        in.push_back({});  // an empty one is dropped
        const std::size_t max = std::size_t(limit(gen));
        const auto out = mergeRects(in, max);
        EXPECT_LE(out.size(), max) << "round " << round;
        for (const PixelRect& r : out) EXPECT_FALSE(r.empty());
        for (const PixelRect& r : in) EXPECT_TRUE(coveredOnce(r, out)) << "round " << round;
    }
}

}  // namespace
}  // namespace nb
