// Dice never hide each other: the free-spot rule on hand-worked cases, then what a player
// sees over ten thousand seeded questions of every tier of every mode and all fifty levels:
// every die clear of every other by a visible gap and whole inside its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/generator/dice_table.h"
#include "game/levels/game_manager_script.h"
#include "scenes/registry.h"
#include "tests/question/mode_harness.h"

namespace nb {
namespace {

using testing::ModeGame;

// The question table's range of centres and the gap the game keeps.
constexpr DiceTable kTable{{-2.0f, 0.137f}, {2.0f, 4.0f}, 0.1f};
constexpr float kDie = 0.9f;

TEST(FreeSpot, KeepsAFreeDrawAndMovesACrowdedOneToTheNearestFreeSpot) {
    struct Case {
        const char* what;
        std::vector<PlacedDie> placed;
        Vec2 drawn, expected;
    };
    const Case cases[] = {
        {"the first die stands where it was drawn", {}, {0.3f, 2.5f}, {0.3f, 2.5f}},
        {"clear by more than the gap", {{{0, 2}, kDie}}, {1.5f, 2.2f}, {1.5f, 2.2f}},
        {"clear by exactly the gap", {{{0, 2}, kDie}}, {1.0f, 2.0f}, {1.0f, 2.0f}},
        {"apart on one axis is enough", {{{0, 2}, kDie}}, {0.2f, 3.1f}, {0.2f, 3.1f}},
        {"touching moves out along x", {{{0, 2}, kDie}}, {0.95f, 2.3f}, {1.0f, 2.3f}},
        {"overlapping moves out along y, the shorter way", {{{0, 2}, kDie}}, {0.3f, 2.8f},
         {0.3f, 3.0f}},
        {"on top of it: the first of the four equal ways (left)", {{{0, 2}, kDie}}, {0, 2},
         {-1.0f, 2.0f}},
        {"no room beyond the edge: up instead", {{{1.8f, 2}, kDie}}, {1.9f, 2.2f}, {1.9f, 3.0f}},
        {"just room between two dice", {{{-1, 2}, kDie}, {{1, 2}, kDie}}, {0, 2.1f}, {0, 2.1f}},
        {"no room between two dice: out of both", {{{-0.9f, 2}, kDie}, {{0.9f, 2}, kDie}},
         {0, 2.1f}, {0, 3.0f}},
        {"boxed in on three sides: out of the open one",
         {{{-1.4f, 2}, kDie}, {{0.4f, 2}, kDie}, {{-0.5f, 2.9f}, kDie}},
         {-0.5f, 2.0f},
         {-0.5f, 1.0f}},
        {"a bigger die keeps its own half width", {{{0, 2}, 1.3f}}, {1.0f, 2.0f}, {1.2f, 2.0f}},
    };
    for (const Case& c : cases) {
        const Vec2 at = freeSpot(kTable, c.drawn, kDie, c.placed);
        EXPECT_NEAR(at.x, c.expected.x, 1e-5) << c.what;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5) << c.what;
    }
}

TEST(FreeSpot, ATableWithNoRoomKeepsTheDrawnSpot) {
    const DiceTable tiny{{0, 0}, {0.5f, 0.5f}, 0.1f};
    const PlacedDie first{{0.25f, 0.25f}, kDie};
    const Vec2 at = freeSpot(tiny, {0.4f, 0.1f}, kDie, std::span(&first, 1));
    EXPECT_FLOAT_EQ(at.x, 0.4f);
    EXPECT_FLOAT_EQ(at.y, 0.1f);
}

TEST(FreeSpot, ClearanceIsTheGapAlongTheAxisTheyAreFurthestApart) {
    EXPECT_NEAR(clearance({{0, 0}, 0.9f}, {{1.2f, 0.3f}, 0.9f}), 0.3f, 1e-6);
    EXPECT_NEAR(clearance({{0, 0}, 0.9f}, {{0.2f, -1.0f}, 0.9f}), 0.1f, 1e-6);
    EXPECT_NEAR(clearance({{0, 0}, 0.9f}, {{0.5f, 0.4f}, 0.9f}), -0.4f, 1e-6);
    EXPECT_NEAR(clearance({{0, 0}, 1.0f}, {{1.0f, 0}, 0.6f}), 0.2f, 1e-6);
}

// What the player sees of the dice: their boxes and the table's, in world units.
struct Box {
    float x0, y0, x1, y1;  // reference space, y down
};
struct Table {
    Box frame;
    std::vector<Box> dice;
};

Table lookAtTable(const Engine& e, std::string_view frameName) {
    Table t;
    const float ppu = e.pixelsPerWorldUnit();
    bool framed = false;
    for (const DrawCmd& c : e.drawList()) {
        const Box b{c.x / ppu, c.y / ppu, (c.x + c.w) / ppu, (c.y + c.h) / ppu};
        const bool onStage = c.x + c.w > 0 && c.x < kRefWidth && c.y + c.h > 0 && c.y < kRefHeight;
        if (c.kind == DrawCmd::Kind::Sprite && c.text.rfind("die-", 0) == 0) {
            if (onStage) t.dice.push_back(b);  // the templates wait off camera
        }
        else if (c.source && c.source->name() == frameName) {
            t.frame = b;
            framed = true;
        }
    }
    EXPECT_TRUE(framed) << "no " << frameName << " drawn";
    return t;
}

// The smallest clear space between two dice and whether every die is inside the frame.
void expectFairTable(const Table& t, std::size_t dice, const std::string& where) {
    ASSERT_EQ(t.dice.size(), dice) << where;
    for (std::size_t i = 0; i < t.dice.size(); ++i) {
        const Box& a = t.dice[i];
        EXPECT_TRUE(a.x0 >= t.frame.x0 && a.x1 <= t.frame.x1 && a.y0 >= t.frame.y0 &&
                    a.y1 <= t.frame.y1)
            << where << ": die " << i << " leaves the table";
        for (std::size_t j = 0; j < i; ++j) {
            const Box& b = t.dice[j];
            const float apartX = std::max(a.x0 - b.x1, b.x0 - a.x1);
            const float apartY = std::max(a.y0 - b.y1, b.y0 - a.y1);
            // One die's width plus the gap between centres, along at least one axis.
            ASSERT_GE(std::max(apartX, apartY), 0.1f - 1e-4f)
                << where << ": dice " << j << " and " << i << " are too close";
        }
    }
}

class DiceApart : public ::testing::TestWithParam<std::string_view> {};

TEST_P(DiceApart, InTenThousandQuestionsOfEveryTier) {
    const std::string_view sceneName = GetParam();
    const PlayMode& m = requireMode(sceneName);
    ModeGame g;
    g.dismissTutorials();
    // The highest score of each tier, and one past the last bound for the higher numbers.
    const std::int32_t scores[] = {m.tierBounds[0], m.tierBounds[1], m.tierBounds[2],
                                   m.tierBounds[3], m.tierBounds[3] + 1};
    const std::size_t sizes[] = {2, 3, 4, 0, 4};  // 0: the mixed tier, two to four
    for (int tier = 0; tier < 5; ++tier) {
        g.h.store().setInt(m.scoreKey, scores[tier]);
        for (std::uint32_t seed = 1; seed <= 10'000; ++seed) {
            g.h.random().seed(seed);
            g.start(sceneName);
            g.h.log().take();
            const Table t = lookAtTable(g.h.engine(), "DiceTable");
            const std::size_t expected = sizes[tier] ? sizes[tier] : t.dice.size();
            ASSERT_GE(expected, 2u);
            expectFairTable(t, expected,
                            std::string(sceneName) + " score " + std::to_string(scores[tier]) +
                                " seed " + std::to_string(seed));
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DiceApart, ::testing::ValuesIn(testing::kModeScenes),
                         [](const auto& info) {
                             std::string n(info.param);
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST(DiceApart, InEveryLevel) {
    SceneRegistry scenes;
    registerGameScenes(scenes);
    for (int n = 1; n <= GameManagerScript::kLevelCount; ++n) {
        Harness h(scenes);
        h.store().setInt(key::Levels, n);
        h.load(scene::GamePlay);
        h.frame();
        h.frame();
        const std::string id = "Levels" + std::to_string(n - 1);
        const Table t = lookAtTable(h.engine(), id + "Table");
        ASSERT_GE(t.dice.size(), 2u) << id;
        expectFairTable(t, t.dice.size(), id);
    }
}

// A seed whose first two copies were drawn almost on one spot (one die showed, not two).
TEST(DiceApart, TheQuestionThatShowedOneDieOfTwoShowsBoth) {
    ModeGame g;
    g.dismissTutorials();
    g.h.random().seed(78);
    g.start(scene::Add);
    const Table t = lookAtTable(g.h.engine(), "DiceTable");
    expectFairTable(t, 2, "Add seed 78");
}

}  // namespace
}  // namespace nb
